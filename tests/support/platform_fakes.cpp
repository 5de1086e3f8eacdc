/*
 * Files, folders and settings live in plain maps and sets, so a test can prepare them and read
 * back what the code under test did. Folders are a set of their own, and FolderOf works out a
 * file's folder from its path each time. CreateNewFile hands out a handle that refers straight to
 * the map entry and to the shared count of free bytes, so writes show in `files` at once. The
 * fake, and the entry in `files`, must therefore outlive the handle.
 */
#include "support/platform_fakes.h"

#include <algorithm>

#include "platform/ascii_text.h"

namespace brenok::testing {
namespace {

std::string FolderOf(const std::string& path) {
  // "/tmp/a" gives "/tmp", "/a" gives "/" and "a" gives "".
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The page handle of a fake file: writes reach the file's bytes.
class FakeHandle final : public WritableFile {
 public:
  FakeHandle(FakeFileSystem::File& file, size_t& free_bytes)
      : file_(file), free_bytes_(free_bytes) {}
  ~FakeHandle() override { Close(); }
  bool Write(std::string_view bytes) override {
    if (!file_.open) return false;
    // With 3 bytes free, writing "hello" stores "hel", leaves 0 free and fails.
    const size_t fits = std::min(bytes.size(), free_bytes_);
    file_.bytes.append(bytes.substr(0, fits));
    free_bytes_ -= fits;
    ++file_.handle_writes;
    if (fits == bytes.size()) return true;
    error_ = "No space left on device";
    return false;
  }
  std::string Error() const override { return error_; }
  bool Close() override {
    file_.open = false;
    return true;
  }

 private:
  FakeFileSystem::File& file_;
  size_t& free_bytes_;
  std::string error_;
};

}  // namespace

std::string MemorySettingsStore::Read(const std::string& section, const std::string& key) {
  // The line break keeps section "ab" with key "c" apart from "a" with "bc".
  auto it = values_.find(AsciiLowerCase(section) + "\n" + AsciiLowerCase(key));
  if (it == values_.end()) return "";
  return it->second.substr(0, kMaxSettingBytes);
}

void MemorySettingsStore::Write(const std::string& section, const std::string& key,
                                const std::string& value) {
  writes.push_back({section, key, value});
  Set(section, key, value);
}

void MemorySettingsStore::Set(const std::string& section, const std::string& key,
                              const std::string& value) {
  values_[AsciiLowerCase(section) + "\n" + AsciiLowerCase(key)] = value;
}

std::vector<std::string> MemorySettingsStore::WriteLines() const {
  std::vector<std::string> lines;
  for (const Written& w : writes) lines.push_back(w.section + "/" + w.key + "=" + w.value);
  return lines;
}

bool FakeFileSystem::IsFolder(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return folders.count(p) > 0;
}

bool FakeFileSystem::MakeFolders(const std::string& path, std::string& error) {
  std::string folder = FullPath(path);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (files.count(folder)) {
    error = "File exists";
    return false;
  }
  // Climbs to the nearest existing folder before adding any, so a refusal leaves `folders`
  // unchanged.
  for (std::string f = folder; f.size() > 1 && !IsFolder(f); f = FolderOf(f)) {
    if (read_only_folders.count(FolderOf(f))) {
      error = "Permission denied";
      return false;
    }
  }
  for (std::string f = folder; f.size() > 1; f = FolderOf(f)) folders.insert(f);
  return true;
}

FileSystem::Created FakeFileSystem::CreateNewFile(const std::string& path, Access access) {
  Created created;
  // Counted before the other checks, so an attempt on a taken name also moves towards
  // `fail_creation`.
  ++creations;
  if (files.count(path)) {
    created.status = CreateStatus::kExists;
    return created;
  }
  std::string folder = FolderOf(path);
  if (creations == fail_creation || !IsFolder(folder) || read_only_folders.count(folder)) {
    created.status = CreateStatus::kFailed;
    // A failure forced by `fail_creation` in an existing folder reads "Permission denied" too.
    created.error = IsFolder(folder) ? "Permission denied" : "No such file or directory";
    return created;
  }
  File& file = files[path];
  file.open = true;
  file.access = access;
  created.status = CreateStatus::kCreated;
  created.file = std::make_unique<FakeHandle>(file, free_bytes);
  return created;
}

std::vector<std::string> FakeFileSystem::ListFolder(const std::string& folder) {
  ++listings;
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  std::vector<std::string> names;
  for (const auto& [path, file] : files) {
    // Only direct children match; for "/tmp" the name starts at 5, past the slash, for "/" at 1.
    if (FolderOf(path) == f) names.push_back(path.substr(f.size() == 1 ? 1 : f.size() + 1));
  }
  return names;
}

bool FakeFileSystem::DeleteFile(const std::string& path) {
  // Recorded even when no such file exists.
  deleted.push_back(path);
  return files.erase(path) > 0;
}

}  // namespace brenok::testing
