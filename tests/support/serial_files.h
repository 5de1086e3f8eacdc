/*
 * Wraps a file system so that calls on it, and on the files it creates, run one at a time under a
 * single recursive mutex. Each guarded call goes as a lambda to `Locked`, which holds the mutex
 * until the result is made. Created files are wrapped as well and lock through their owner, so the
 * wrapper and the file system behind it must outlive them.
 */
#ifndef BRENOK_TESTS_SUPPORT_SERIAL_FILES_H_
#define BRENOK_TESTS_SUPPORT_SERIAL_FILES_H_

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace brenok::testing {

// Runs calls one at a time.
class OneAtATime {
 public:
  // The result is built before the lock is released, so a value read from shared state is complete
  // by then.
  template <typename Call>
  auto operator()(Call&& call) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return call();
  }

 private:
  // Mutable so that const calls such as Error can lock; recursive so that a guarded call may enter
  // again on the same thread.
  mutable std::recursive_mutex mutex_;
};

// The fake's calls one at a time: the function lists are written beside the
// project page, and the fake is no file system for two threads.
class SerialFiles final : public FileSystem {
 public:
  explicit SerialFiles(FileSystem& files) : files_(files) {}

  // Forwarded without the mutex, unlike the other calls.
  char Separator() const override { return files_.Separator(); }
  bool IsFolder(const std::string& path) override {
    return Locked([&] { return files_.IsFolder(path); });
  }
  std::string SystemTempFolder() override {
    return Locked([&] { return files_.SystemTempFolder(); });
  }
  FileStatus ReadFile(const std::string& path, size_t max_bytes, ReadBuffer& buffer) override {
    return Locked([&] { return files_.ReadFile(path, max_bytes, buffer); });
  }
  FileStatus Stat(const std::string& path, Links links, FileInfo& info) override {
    return Locked([&] { return files_.Stat(path, links, info); });
  }
  FileStatus ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) override {
    return Locked([&] { return files_.ListFolder(folder, entries); });
  }
  Created CreateNewFile(const std::string& path, Access access) override {
    Created created = Locked([&] { return files_.CreateNewFile(path, access); });
    // Without this wrapper, writes to the new file would bypass the mutex. A failed creation has
    // no file and is passed on as it is.
    if (created.file) created.file = std::make_unique<SerialFile>(*this, std::move(created.file));
    return created;
  }
  FileStatus RenameOver(const std::string& from, const std::string& to) override {
    return Locked([&] { return files_.RenameOver(from, to); });
  }
  FileStatus RemoveFile(const std::string& path) override {
    return Locked([&] { return files_.RemoveFile(path); });
  }
  FileStatus RemoveEmptyFolder(const std::string& path) override {
    return Locked([&] { return files_.RemoveEmptyFolder(path); });
  }
  FileStatus MakeFolders(const std::string& path) override {
    return Locked([&] { return files_.MakeFolders(path); });
  }
  std::string FullPath(const std::string& path) override {
    return Locked([&] { return files_.FullPath(path); });
  }
  bool Exists(const std::string& path) override {
    return Locked([&] { return files_.Exists(path); });
  }

 private:
  class SerialFile final : public WritableFile {
   public:
    SerialFile(SerialFiles& owner, std::unique_ptr<WritableFile> file)
        : owner_(owner), file_(std::move(file)) {}
    ~SerialFile() override {
      // Destroying the inner file can still close it, as the fake's handle does. Left to the
      // member's own destructor, that would run without the mutex.
      owner_.Locked([&] {
        file_.reset();
        return 0;
      });
    }
    bool Write(std::string_view bytes) override {
      return owner_.Locked([&] { return file_->Write(bytes); });
    }
    bool Close() override {
      return owner_.Locked([&] { return file_->Close(); });
    }
    std::string Error() const override {
      return owner_.Locked([&] { return file_->Error(); });
    }

   private:
    SerialFiles& owner_;
    std::unique_ptr<WritableFile> file_;
  };

  FileSystem& files_;
  // An object called like a function, not a method.
  OneAtATime Locked;
};

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_SERIAL_FILES_H_
