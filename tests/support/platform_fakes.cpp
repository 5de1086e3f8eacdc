/*
 * Fakes of the settings store and the file system, held in maps and sets, with counters that make
 * a chosen call fail. The file system's public calls here hold one recursive mutex, because some
 * use others: RemoveEmptyFolder lists the folder, and CreateNewFile asks IsFolder. CreateNewFile
 * hands out a handle that writes straight into the stored file under that same mutex. Writes and
 * creations advance a fake tick, which Stat combines with the file's number.
 */
#include "support/platform_fakes.h"

#include <algorithm>
#include <functional>

#include "platform/ascii_text.h"

namespace brenok::testing {
namespace {

// "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives an empty string. The root
// gives itself, so a loop that climbs must stop at size 1.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Keeps a lone "/", while "/tmp/" becomes "/tmp", the form in which folders are stored.
std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

FileStatus Fault(FileStatus::Code code, const char* reason) {
  return FileStatus::Failed(code, reason);
}

FileStatus Missing() { return Fault(FileStatus::Code::kNotFound, "No such file or directory"); }

}  // namespace

// The page handle of a fake file: writes reach the file's bytes.
class FakeHandle final : public WritableFile {
 public:
  FakeHandle(FakeFileSystem& files, FakeFileSystem::File& file) : files_(files), file_(file) {}
  ~FakeHandle() override { Close(); }
  bool Write(std::string_view bytes) override {
    const std::lock_guard lock(files_.mutex_);
    if (!file_.open) return false;
    ++file_.handle_writes;
    // Counted over all handles. The chosen write stores nothing, unlike one that runs out of
    // space.
    if (++files_.writes == files_.fail_write) {
      error_ = "Input/output error";
      return false;
    }
    // With 3 bytes free, a write of 5 stores the first 3, leaves 0 free and fails.
    const size_t fits = std::min(bytes.size(), files_.free_bytes);
    file_.bytes.append(bytes.substr(0, fits));
    file_.modified = ++files_.tick;
    files_.free_bytes -= fits;
    if (fits == bytes.size()) return true;
    error_ = "No space left on device";
    return false;
  }
  std::string Error() const override { return error_; }
  bool Close() override {
    const std::lock_guard lock(files_.mutex_);
    file_.open = false;
    return true;
  }

 private:
  FakeFileSystem& files_;
  // Refers into the map of files: adding other files leaves it valid, but removing or renaming
  // this one does not, so the handle must be gone by then.
  FakeFileSystem::File& file_;
  std::string error_;
};

std::string MemorySettingsStore::Read(const std::string& section, const std::string& key) {
  // The line feed keeps section "ab" with key "c" apart from section "a" with key "bc".
  auto it = values_.find(AsciiLowerCase(section) + "\n" + AsciiLowerCase(key));
  if (it == values_.end()) return "";
  // The cut is made on reading only; the stored and the recorded value keep their full length.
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
  const std::lock_guard lock(mutex_);
  // Resolved before the look-up, so a link to a folder counts as a folder.
  return folders.count(Resolved(Trimmed(path))) > 0;
}

std::string FakeFileSystem::Resolved(const std::string& path) const {
  std::string at = path;
  // The limit ends a cycle of links. Only whole paths are looked up, so a link in the middle of a
  // path is not followed.
  for (int hops = 0; hops < 40; ++hops) {
    auto link = links.find(at);
    if (link == links.end()) return at;
    at = link->second;
  }
  return at;
}

void FakeFileSystem::Put(const std::string& path, const std::string& bytes) {
  const std::lock_guard lock(mutex_);
  File& file = files[path];
  file.bytes = bytes;
  // Putting a file again gives it a new number, as if another file had taken its place.
  file.number = next_number++;
  Touched(file);
  // "/a/b/c.txt" adds "/a/b" and "/a"; the root is not added.
  for (std::string f = FolderOf(path); f.size() > 1; f = FolderOf(f)) folders.insert(f);
}

std::vector<std::string> EntryNames(FileSystem& files, const std::string& folder) {
  std::vector<FolderEntry> entries;
  files.ListFolder(folder, entries);
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

bool FakeFileSystem::Exists(const std::string& path) {
  const std::lock_guard lock(mutex_);
  ++existence_checks;
  // Taken does not follow links, so a link that leads nowhere exists too; IsFolder also accepts a
  // trailing slash.
  return Taken(path) || IsFolder(path);
}

FileStatus FakeFileSystem::ReadFile(const std::string& path, size_t max_bytes, ReadBuffer& buffer) {
  const std::lock_guard lock(mutex_);
  // Emptied first, so a failed read leaves no bytes from an earlier one.
  buffer.set_size(0);
  reads.push_back(path);
  const std::string at = Resolved(path);
  auto it = files.find(at);
  if (it == files.end()) {
    if (folders.count(Trimmed(at)) || others.count(at)) {
      return Fault(FileStatus::Code::kNotRegular, "not a regular file");
    }
    return Missing();
  }
  File& file = it->second;
  if (file.bytes.size() > max_bytes) return Fault(FileStatus::Code::kTooLarge, "File too large");
  if (unreadable.count(at)) return Fault(FileStatus::Code::kFailed, "Input/output error");
  // The size is taken at the open; what is written afterwards is not read.
  const size_t size = file.bytes.size();
  // Joined after the size is fixed: with bytes "abc" and growth "de", this read gives 3 bytes and
  // a later one finds 5.
  file.bytes += file.growth;
  file.growth.clear();
  buffer.Reserve(size + 1);
  std::copy_n(file.bytes.data(), size, buffer.data());
  buffer.set_size(size);
  bytes_read += size;
  return FileStatus::Ok();
}

FileStatus FakeFileSystem::Stat(const std::string& path, Links links_rule, FileInfo& info) {
  const std::lock_guard lock(mutex_);
  const std::string own = Trimmed(path);
  info = FileInfo();
  // Looked up by the path as given, before links are resolved, so a failing link does not make its
  // target fail.
  if (const auto failing = failing_looks.find(own); failing != failing_looks.end()) {
    return FileStatus::Failed(FileStatus::Code::kFailed, failing->second);
  }
  if (links_rule == Links::kDoNotFollow && links.count(own)) {
    info.kind = FileKind::kLink;
    return FileStatus::Ok();
  }
  const std::string at = Resolved(own);
  if (auto it = files.find(at); it != files.end()) {
    info.kind = FileKind::kFile;
    info.size = it->second.bytes.size();
    info.modified = info.changed = it->second.modified;
    // Changes with the last write as well as with the file's number: tick 2 and number 5 give
    // 2000011.
    info.stamp = static_cast<uint64_t>(it->second.modified) * 1000003u + it->second.number;
    info.device = 1;
    info.number = it->second.number;
    return FileStatus::Ok();
  }
  if (folders.count(at)) {
    info.kind = FileKind::kFolder;
    info.device = 1;
    info.number = std::hash<std::string>()(at) | 1;  // one number per folder, never 0
    return FileStatus::Ok();
  }
  if (others.count(at)) return FileStatus::Ok();  // kOther
  return Missing();
}

FileStatus FakeFileSystem::ListFolder(const std::string& folder,
                                      std::vector<FolderEntry>& entries) {
  const std::lock_guard lock(mutex_);
  ++listings;
  entries.clear();
  const std::string f = Resolved(Trimmed(folder));
  // Files and folders below go first, then the folder itself, so the check that follows reports it
  // missing. The added slash spares siblings: for "/a", "/a/x" goes and "/ab" stays.
  if (vanishing_folders.count(f)) {
    const std::string below = f + "/";
    std::erase_if(files, [&](const auto& file) { return file.first.starts_with(below); });
    std::erase_if(folders, [&](const std::string& sub) { return sub.starts_with(below); });
    folders.erase(f);
  }
  if (!folders.count(f)) return Missing();
  const auto add = [&](const std::string& path, FileKind kind) {
    // Takes direct children only and cuts the folder off the name: "/a/b" in "/a" gives "b". The
    // root already ends in its slash, so only 1 character is cut there.
    if (FolderOf(path) == f)
      entries.push_back({path.substr(f.size() == 1 ? 1 : f.size() + 1), kind});
  };
  for (const auto& [path, file] : files) add(path, FileKind::kFile);
  for (const std::string& path : folders) add(path, FileKind::kFolder);
  for (const auto& [path, target] : links) add(path, FileKind::kLink);
  for (const std::string& path : others) add(path, FileKind::kOther);
  return FileStatus::Ok();
}

FileSystem::Created FakeFileSystem::CreateNewFile(const std::string& path, Access access) {
  const std::lock_guard lock(mutex_);
  Created created;
  // Counted before the name is checked, so an attempt on a taken name uses up a number too.
  ++creations;
  if (Taken(path)) {
    created.status = CreateStatus::kExists;
    created.error = "File exists";
    return created;
  }
  std::string folder = FolderOf(path);
  // The folder must be there already; a creation does not add the folders above the file.
  if (creations == fail_creation || !IsFolder(folder) || read_only_folders.count(folder)) {
    created.status = CreateStatus::kFailed;
    created.error = IsFolder(folder) ? "Permission denied" : "No such file or directory";
    return created;
  }
  File& file = files[path];
  file.open = true;
  file.access = access;
  file.number = next_number++;
  Touched(file);
  created.status = CreateStatus::kCreated;
  created.file = std::make_unique<FakeHandle>(*this, file);
  return created;
}

FileStatus FakeFileSystem::RenameOver(const std::string& from, const std::string& to) {
  const std::lock_guard lock(mutex_);
  // Failed attempts count as well: with `fail_renames_from` at 3, the third rename and those after
  // it fail.
  if (++renames == fail_rename || (fail_renames_from != 0 && renames >= fail_renames_from)) {
    return Fault(FileStatus::Code::kFailed, "Input/output error");
  }
  auto it = files.find(from);
  if (it == files.end()) return Missing();
  if (folders.count(Trimmed(to))) return Fault(FileStatus::Code::kFailed, "Is a directory");
  if (!IsFolder(FolderOf(to))) return Missing();
  if (read_only_folders.count(FolderOf(to))) {
    return Fault(FileStatus::Code::kFailed, "Permission denied");
  }
  renamed.emplace_back(from, to);
  // Taken out before the target is written, so renaming a file to its own name keeps it. The file
  // carries its number and modification tick along.
  File moved = std::move(it->second);
  files.erase(it);
  links.erase(to);  // a link under the name is replaced, not followed
  files[to] = std::move(moved);
  return FileStatus::Ok();
}

FileStatus FakeFileSystem::RemoveFile(const std::string& path) {
  const std::lock_guard lock(mutex_);
  // Recorded before the checks, so refused removals are listed too.
  deleted.push_back(path);
  if (folders.count(Trimmed(path)) || links.count(path) || others.count(path)) {
    return Fault(FileStatus::Code::kNotRegular, "not a regular file");
  }
  return files.erase(path) > 0 ? FileStatus::Ok() : Missing();
}

FileStatus FakeFileSystem::RemoveEmptyFolder(const std::string& path) {
  const std::lock_guard lock(mutex_);
  const std::string f = Trimmed(path);
  if (!folders.count(f)) return Missing();
  std::vector<FolderEntry> entries;
  // Goes through the public listing, so it counts in `listings`, and links or special files also
  // keep the folder from being removed.
  ListFolder(f, entries);
  if (!entries.empty()) return Fault(FileStatus::Code::kFailed, "Directory not empty");
  folders.erase(f);
  return FileStatus::Ok();
}

FileStatus FakeFileSystem::MakeFolders(const std::string& path) {
  const std::lock_guard lock(mutex_);
  std::string folder = Trimmed(FullPath(path));
  if (files.count(folder)) return Fault(FileStatus::Code::kExists, "File exists");
  // Only checks, climbing from the deepest missing folder to the first that exists, so a refusal
  // leaves nothing half made: with "/a" read-only, "/a/b/c" fails before "/a/b" is added.
  for (std::string f = folder; f.size() > 1 && !IsFolder(f); f = FolderOf(f)) {
    if (read_only_folders.count(FolderOf(f))) {
      return Fault(FileStatus::Code::kFailed, "Permission denied");
    }
  }
  for (std::string f = folder; f.size() > 1; f = FolderOf(f)) folders.insert(f);
  return FileStatus::Ok();
}

}  // namespace brenok::testing
