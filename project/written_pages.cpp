/*
 * Keeps the record of which pages in a folder were written for which source, with each page's file
 * details as they stood when it was noted. Load fills pages_ from the record and Note stats a page
 * after it is written; both go through Add and Erase, which keep by_source_ in step with pages_
 * and set changed_. Owns compares a recorded page with what is on disk now. Save drops the entries
 * that no longer match, then replaces the record through a new file beside it.
 */
#include "project/written_pages.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "platform/read_buffer.h"

namespace brenok {
namespace {

// A record larger than this is not one the program wrote.
constexpr size_t kMaxRecordBytes = size_t{64} << 20;
constexpr int kFields = 8;  // name, six numbers, source

// Whether `text` can stand in a field: no tab, line end or other control
// character, and not empty.
bool Fits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be taken for
    // control characters, refusing UTF-8 names.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// A bare file name: no folder part, not "." or "..".
bool BareName(std::string_view name) {
  // Both separators are refused whatever the system, so a name read from the record adds no folder
  // to folder_.
  return Fits(name) && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

// The whole text must be the number: for "12x" from_chars stops at the x, so the result is false
// although `value` already holds 12. A number too large for the type fails too.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The fields are views into `line`, empty ones included: "a\t\tb" gives three, and an empty line
// gives one.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

// Tries path.new, then path.new-2 up to path.new-100. Only a name that exists moves on to the
// next; another failure is returned at once. `fresh` holds the last name tried, which the caller
// needs to rename or remove the file.
FileSystem::Created CreateBeside(FileSystem& files, const std::string& path, std::string& fresh) {
  FileSystem::Created created;
  for (int number = 1; number <= 100; ++number) {
    fresh = path + ".new" + (number > 1 ? "-" + std::to_string(number) : std::string());
    created = files.CreateNewFile(fresh, FileSystem::Access::kUserDefault);
    if (created.status != FileSystem::CreateStatus::kExists) return created;
  }
  created.status = FileSystem::CreateStatus::kFailed;
  created.error = "every fresh name beside it is taken";
  return created;
}

// Names are appended to `folder` as it stands, so it must bring its own separator at the end.
WrittenPages::WrittenPages(FileSystem& files, std::string folder)
    : files_(files), folder_(std::move(folder)) {}

void WrittenPages::Add(const std::string& name, Entry entry) {
  // A name recorded for another source must first leave that source's set, or NamesOf would list
  // it under both.
  Erase(name);
  by_source_[entry.source].insert(name);
  pages_[name] = std::move(entry);
  changed_ = true;
}

void WrittenPages::Erase(const std::string& name) {
  const auto found = pages_.find(name);
  if (found == pages_.end()) return;
  // Not checked against end(): Add puts each name of pages_ under its source as well.
  const auto names = by_source_.find(found->second.source);
  names->second.erase(name);
  if (names->second.empty()) by_source_.erase(names);
  pages_.erase(found);
  changed_ = true;
}

void WrittenPages::Load() {
  pages_.clear();
  by_source_.clear();
  ReadBuffer buffer;
  if (!files_.ReadFile(folder_ + kRecordName, kMaxRecordBytes, buffer).ok()) return;
  std::string_view text = buffer.bytes();
  const size_t first_end = text.find('\n');
  if (first_end == std::string_view::npos || text.substr(0, first_end) != kWrittenPagesHeader) {
    return;
  }
  text.remove_prefix(first_end + 1);
  // Only whole lines count: a record cut short loses its last line.
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    // The fields point into `buffer`, so what is kept of them is copied into strings below.
    const std::vector<std::string_view> fields = Fields(text.substr(0, end));
    text.remove_prefix(end + 1);
    // A line that does not fit is passed over alone; the lines after it still count.
    if (fields.size() != kFields || !BareName(fields[0]) || !Fits(fields[7])) continue;
    Entry entry;
    FileInfo& info = entry.info;
    if (!ReadNumber(fields[1], info.size) || !ReadNumber(fields[2], info.modified) ||
        !ReadNumber(fields[3], info.changed) || !ReadNumber(fields[4], info.stamp) ||
        !ReadNumber(fields[5], info.device) || !ReadNumber(fields[6], info.number)) {
      continue;
    }
    info.kind = FileKind::kFile;
    entry.source = std::string(fields[7]);
    Add(std::string(fields[0]), std::move(entry));
  }
  // Add has set changed_ for what was merely read; cleared, a Save with nothing new to record
  // writes no file.
  changed_ = false;
}

bool WrittenPages::Same(const FileInfo& info, const FileInfo& recorded) {
  return info.kind == FileKind::kFile && info.size == recorded.size &&
         info.modified == recorded.modified && info.changed == recorded.changed &&
         info.stamp == recorded.stamp && info.device == recorded.device &&
         info.number == recorded.number;
}

// Looks at the entry itself, not through a link, as Note does, so that both describe the same
// thing.
bool WrittenPages::StillAsWritten(const std::string& name, const Entry& entry) {
  FileInfo info;
  return files_.Stat(folder_ + name, FileSystem::Links::kDoNotFollow, info).ok() &&
         Same(info, entry.info);
}

bool WrittenPages::Owns(const std::string& name, const std::string& source) {
  const auto found = pages_.find(name);
  return found != pages_.end() && found->second.source == source &&
         StillAsWritten(name, found->second);
}

std::vector<std::string> WrittenPages::NamesOf(const std::string& source) const {
  const auto found = by_source_.find(source);
  if (found == by_source_.end()) return {};
  return {found->second.begin(), found->second.end()};
}

// To be called once the page is fully written: a later write changes the details taken here, and
// Owns then denies the page.
void WrittenPages::Note(const std::string& name, const std::string& source) {
  Entry entry{source, {}};
  // A page whose source or name cannot stand in the record is left out of
  // it: its next report takes a new number, as for any foreign file.
  if (!BareName(name) || !Fits(source) ||
      !files_.Stat(folder_ + name, FileSystem::Links::kDoNotFollow, entry.info).ok() ||
      entry.info.kind != FileKind::kFile) {
    // An earlier entry under this name would describe a page that has since been replaced or is
    // gone.
    Erase(name);
    return;
  }
  Add(name, std::move(entry));
}

void WrittenPages::Forget(const std::string& name) { Erase(name); }

// The order of the fields must stay that in which Load reads them, and their number kFields.
std::string WrittenPages::Text() const {
  std::string text = std::string(kWrittenPagesHeader) + "\n";
  for (const auto& [name, entry] : pages_) {
    const FileInfo& info = entry.info;
    // The times are signed: the file clock's epoch may lie after them.
    text += name + '\t' + std::to_string(info.size) + '\t' + std::to_string(info.modified) + '\t' +
            std::to_string(info.changed) + '\t' + std::to_string(info.stamp) + '\t' +
            std::to_string(info.device) + '\t' + std::to_string(info.number) + '\t' + entry.source +
            '\n';
  }
  return text;
}

FileStatus WrittenPages::Save() {
  // Collected first, since erasing from pages_ inside the loop would invalidate its iterator.
  std::vector<std::string> gone;
  for (const auto& [name, entry] : pages_) {
    if (!StillAsWritten(name, entry)) gone.push_back(name);
  }
  for (const std::string& name : gone) Erase(name);
  // Entries erased just above count as a change too, so the record is rewritten without them.
  if (!changed_) return FileStatus::Ok();
  const std::string path = folder_ + kRecordName;
  std::string fresh;
  FileSystem::Created created = CreateBeside(files_, path, fresh);
  if (created.status != FileSystem::CreateStatus::kCreated || !created.file) {
    return FileStatus::Failed(FileStatus::Code::kFailed, created.error);
  }
  const bool written = created.file->Write(Text()) && created.file->Close();
  const std::string error = created.file->Error();
  // Closes the file also when Write failed and Close was not reached; Windows may refuse to remove
  // or rename a file still open.
  created.file.reset();
  if (!written) {
    files_.RemoveFile(fresh);
    return FileStatus::Failed(FileStatus::Code::kFailed, error);
  }
  FileStatus renamed = files_.RenameOver(fresh, path);
  if (!renamed.ok()) {
    files_.RemoveFile(fresh);
    return renamed;
  }
  // Reached only on success, so after a failure the next Save tries again.
  changed_ = false;
  return renamed;
}

}  // namespace brenok
