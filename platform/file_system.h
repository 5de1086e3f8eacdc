#ifndef BRENOK_PLATFORM_FILE_SYSTEM_H_
#define BRENOK_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/read_buffer.h"

namespace brenok {

// How a file operation ended: done, or why not, with the system's own text
// for the reason ("No such file or directory"), so that nobody asks the
// system a second time and gets another answer.
struct FileStatus {
  enum class Code {
    kOk,
    kNotFound,    // nothing of that name (or a folder on its path is missing)
    kExists,      // the name is taken
    kNotRegular,  // a folder, a FIFO, a device, a link to nothing: never read
    kTooLarge,    // a file larger than the caller's limit: left unread
    kNoSpace,     // the disk (or the quota) is full
    kFailed,      // any other failure; `reason` says which
  };
  Code code = Code::kOk;
  std::string reason;  // the system's text; empty when ok

  bool ok() const { return code == Code::kOk; }
  static FileStatus Ok() { return {}; }
  static FileStatus Failed(Code code, std::string reason) { return {code, std::move(reason)}; }
};

// What an entry is. A link is a kind of its own where links are not
// followed.
enum class FileKind { kFile, kFolder, kLink, kOther };

// What the system tells of an entry.
struct FileInfo {
  FileKind kind = FileKind::kOther;
  uint64_t size = 0;     // bytes, for a file
  int64_t modified = 0;  // modification time, in std::filesystem::file_time_type ticks
  // Where the system tells them (POSIX): the status-change time, in the
  // same ticks, and a stamp that mixes it with the file's device and number.
  // Every write to a file sets its status-change time and no program can
  // set it back, so a file whose stamp is unchanged has not been written
  // since (but within the clock tick of the time itself). 0 where not known.
  int64_t changed = 0;
  uint64_t stamp = 0;
  // The file's identity: two paths with the same (nonzero) device and
  // number name one file or folder. 0 where not known.
  uint64_t device = 0;
  uint64_t number = 0;
};

// One entry of a folder listing: its name and its own kind (a link is
// kLink, whatever it leads to).
struct FolderEntry {
  std::string name;
  FileKind kind = FileKind::kOther;
};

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

// Every file operation of the program: reading sources and settings,
// listing and stating the trees of a project, writing, renaming and
// removing reports. Paths are UTF-8.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The native path separator ('/' on POSIX, '\\' on Windows).
  virtual char Separator() const = 0;
  // True when `path` names a folder (links followed) that can be entered.
  // Changes nothing (in particular not the working directory).
  virtual bool IsFolder(const std::string& path) = 0;
  // The system's temporary folder, ending in the separator: $TMPDIR when it
  // is a folder, else /tmp/ on POSIX; GetTempPath on Windows.
  virtual std::string SystemTempFolder() = 0;

  // Reads the whole of the regular file at `path` into `buffer` (links
  // followed). The open never waits (a FIFO without a writer would block
  // for ever) and the file is checked through the opened handle, so nothing
  // can be swapped in between: what is not a regular file once opened is
  // kNotRegular and never read. A file larger than `max_bytes` is
  // kTooLarge, refused before it is read whole. The read goes no further
  // than the size the file had when it was opened (a file still being
  // written is read as it was then); a file whose size the system does not
  // tell (0, as in /proc) is read up to `max_bytes`. Unless ok, `buffer` is
  // empty.
  virtual FileStatus ReadFile(const std::string& path, size_t max_bytes, ReadBuffer& buffer) = 0;

  enum class Links { kFollow, kDoNotFollow };
  // Fills `info` with what the system tells of `path`: with kFollow of what
  // a link leads to, with kDoNotFollow of the link itself.
  virtual FileStatus Stat(const std::string& path, Links links, FileInfo& info) = 0;

  // The entries of `folder` (without "." and ".."), in the system's order,
  // each with its own kind: a link to a folder is kLink, never kFolder, so
  // that nobody walks into it unawares. An entry gone while the folder was
  // read is left out.
  virtual FileStatus ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) = 0;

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
  // Renames the file `from` to `to`, replacing the file `to` if there is
  // one, in one step: a reader of `to` sees the old file or the new one,
  // never a part. Both lie on one volume (in one folder, usually).
  virtual FileStatus RenameOver(const std::string& from, const std::string& to) = 0;
  // Deletes the file `path`. Only files: a folder, or a link (on Windows,
  // any reparse point), that happens to carry the name stays, kNotRegular.
  virtual FileStatus RemoveFile(const std::string& path) = 0;
  // Removes the folder `path` when it is empty; a folder that still holds
  // an entry stays (kFailed, with the system's reason).
  virtual FileStatus RemoveEmptyFolder(const std::string& path) = 0;
  // Makes the folder `path` and any missing folders above it. Ok when
  // `path` is a folder afterwards.
  virtual FileStatus MakeFolders(const std::string& path) = 0;
  // Makes the one folder `path`, readable by its owner only, if no entry of
  // that name exists (the folder above must exist). Never takes an existing
  // folder: kExists then. `error` gets the system's reason when kFailed.
  virtual CreateStatus CreateNewFolder(const std::string& path, std::string& error) {
    if (Exists(path)) return CreateStatus::kExists;
    const FileStatus made = MakeFolders(path);
    error = made.reason;
    return made.ok() ? CreateStatus::kCreated : CreateStatus::kFailed;
  }
  // `path` made absolute against the working folder, with "." and ".."
  // parts resolved by name (links are not followed); as given when that
  // cannot be done.
  virtual std::string FullPath(const std::string& path) = 0;
  // True when `path` names an existing entry: a file, a folder, or a link
  // (which is not followed).
  virtual bool Exists(const std::string& path) = 0;
};

// This system's files.
std::unique_ptr<FileSystem> MakeSystemFileSystem();

}  // namespace brenok

#endif  // BRENOK_PLATFORM_FILE_SYSTEM_H_
