#ifndef BRENOK_PROJECT_WRITTEN_PAGES_H_
#define BRENOK_PROJECT_WRITTEN_PAGES_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace brenok {

// The record a folder keeps of the pages brenok-report wrote into it for
// files named on the command line: for each page, the source it reports and
// what the system told of the page right after it was written (size, times,
// file number). A page counts as the program's own, and may be replaced by
// a later report of the same source, only while the system still tells the
// same of it: a page the record does not name, one edited or replaced by
// anyone since, and any line of the record that does not read whole are
// foreign and stay. The record lies in the folder as kRecordName.
class WrittenPages {
 public:
  static constexpr char kRecordName[] = ".brenok-pages";

  // `folder` ends in the separator; `files` is not owned.
  WrittenPages(FileSystem& files, std::string folder);

  // Reads the record; a missing or unreadable record names no page.
  void Load();
  // Whether the file `name` in the folder is a page written for `source`
  // (an absolute path) that nobody has changed since.
  bool Owns(const std::string& name, const std::string& source);
  // The names the record gives to pages of `source`.
  std::vector<std::string> NamesOf(const std::string& source) const;
  // Records the file `name`, as it is now, as a page of `source`.
  void Note(const std::string& name, const std::string& source);
  void Forget(const std::string& name);
  // Writes the record anew (under a fresh name, then renamed over the old
  // one), keeping only the pages still as they were written; leaves it as
  // it is when that changes nothing.
  FileStatus Save();

 private:
  struct Entry {
    std::string source;
    FileInfo info;
  };
  // Whether `info` of a file tells the same as `recorded`.
  static bool Same(const FileInfo& info, const FileInfo& recorded);
  bool StillAsWritten(const std::string& name, const Entry& entry);
  void Add(const std::string& name, Entry entry);
  void Erase(const std::string& name);
  std::string Text() const;

  FileSystem& files_;
  std::string folder_;
  std::map<std::string, Entry> pages_;  // by file name
  // The names of each source's pages, so that a batch of many sources
  // costs no scans of the whole record.
  std::map<std::string, std::set<std::string>> by_source_;
  bool changed_ = false;  // since Load
};

// The record's first line, which says what the file is and how it is laid
// out; a record without it names no page.
inline constexpr char kWrittenPagesHeader[] = "brenok-report pages 1";

// Creates a fresh file beside `path` ("PATH.new", else "PATH.new-2", ...),
// never replacing an entry, to be renamed over `path` once written whole;
// its path goes into `fresh`.
FileSystem::Created CreateBeside(FileSystem& files, const std::string& path, std::string& fresh);

}  // namespace brenok

#endif  // BRENOK_PROJECT_WRITTEN_PAGES_H_
