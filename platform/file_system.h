#ifndef BRENOK_PLATFORM_FILE_SYSTEM_H_
#define BRENOK_PLATFORM_FILE_SYSTEM_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brenok {

// A file open for writing, closed by Close() or at destruction.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Returns false when the bytes could not be written.
  virtual bool Write(std::string_view bytes) = 0;
  // Returns false when closing failed (data lost). Idempotent.
  virtual bool Close() = 0;
  // The system's reason for the first Write or Close that failed; empty when
  // none failed or the reason is not known.
  virtual std::string Error() const { return {}; }
};

// The file operations behind the report files. Paths are UTF-8.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The native path separator ('/' on POSIX, '\\' on Windows).
  virtual char Separator() const = 0;
  // True when `path` names a folder that can be entered. Changes nothing
  // (in particular not the working directory).
  virtual bool IsFolder(const std::string& path) = 0;
  // The system's temporary folder, ending in the separator: $TMPDIR when it
  // is a folder, else /tmp/ on POSIX; GetTempPath on Windows.
  virtual std::string SystemTempFolder() = 0;

  enum class CreateStatus { kCreated, kExists, kFailed };
  struct Created {
    CreateStatus status = CreateStatus::kFailed;
    std::unique_ptr<WritableFile> file;  // the handle that created the file
    std::string error;                   // the system's reason when kFailed
  };
  // Who may read a new file: its owner only (temporary reports), or whoever
  // the user's defaults let (reports written into a folder the user named).
  enum class Access { kOwnerOnly, kUserDefault };
  // Creates the file `path` if no entry of that name exists. Never opens or
  // replaces an existing file and never follows a link planted under the
  // name.
  virtual Created CreateNewFile(const std::string& path, Access access) = 0;
  // Makes the folder `path` and any missing folders above it. Returns true
  // when `path` is a folder afterwards; otherwise `error` is the system's
  // reason.
  virtual bool MakeFolders(const std::string& path, std::string& error) = 0;
  // `path` made absolute against the working folder, with "." and ".."
  // parts resolved by name (links are not followed); as given when that
  // cannot be done.
  virtual std::string FullPath(const std::string& path) = 0;
  // The names of the entries of `folder` (without the folder); empty when it
  // cannot be read.
  virtual std::vector<std::string> ListFolder(const std::string& folder) = 0;
  // Deletes the file `path`. Returns false when that failed.
  virtual bool DeleteFile(const std::string& path) = 0;
  // True when `path` names an existing entry: a file, a folder, or a link
  // (which is not followed).
  virtual bool Exists(const std::string& path) = 0;
};

// This system's files.
std::unique_ptr<FileSystem> MakeSystemFileSystem();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FILE_SYSTEM_H_
