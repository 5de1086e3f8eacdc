#ifndef BRENOK_PROJECT_SOURCE_TREE_H_
#define BRENOK_PROJECT_SOURCE_TREE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/options.h"
#include "platform/file_system.h"

namespace brenok {

// One source file of a project report, as the walk found it.
struct TreeFile {
  // The path the file is read from and shown as in its report: the
  // command-line argument, then the names below it joined with the
  // separator (UTF-8).
  std::string source_path;
  // Where its report goes under the output folder, '/' between folders:
  // the path below a folder argument (below the argument's own name when
  // several arguments are given), or a file argument's name.
  std::string relative;
  // False for what is not a regular file once links are followed (a FIFO,
  // a device, a link to nothing): it is listed as unreadable, never read.
  bool regular = true;
  // Why the system would not tell what it is, when the walk found it
  // listed but could not look at it (a name that stands for a device on
  // Windows): it is listed as unreadable with that reason, never read.
  std::string unreadable;
  // True for a file named on the command line whose name ends in no
  // registered ending: it is refused, as single files are.
  bool refused = false;
  uint64_t size = 0;
  int64_t modified = 0;  // modification time, in the file system's ticks
  // Where the system tells them (POSIX): the status-change time, in the
  // same ticks, and a stamp that mixes it with the file's device and
  // number. Every write to a file sets its status-change time, and no
  // program can set it back, so a file whose stamp is the same has not been
  // written since (but within the clock tick of the time itself). 0 where
  // not known.
  int64_t changed = 0;
  uint64_t stamp = 0;
};

// The outcome of walking the arguments of a project report.
struct SourceTree {
  std::vector<TreeFile> files;  // in walk order
  // The folders below the output folder that will hold reports ('/'
  // between names, no trailing '/'): report names must not take them.
  std::vector<std::string> folders;
  // Folders that could not be listed, as paths like source_path.
  std::vector<std::string> unlisted;
};

// The name a folder or file argument of a project stands under: its last
// name ("src" for "../src/"), the working folder's name for "." (names
// resolved by name, links not followed); empty when it has none (the root).
std::string ArgumentName(const std::string& argument, FileSystem& files);

// The arguments of a project report, each once: a later argument that is
// the same path as an earlier one (trailing separators aside) is left out,
// so a folder given twice is walked and reported once.
std::vector<std::string> DistinctArguments(const std::vector<std::string>& arguments);

// Walks `arguments`, in their order. A folder is walked recursively, the
// entries of each folder in the byte order of their names, taking the files
// whose names end in an ending of options.C or options.JAVA. Folders whose
// names begin with "." are skipped unless named as an argument; links to
// folders are not followed; links to files count as the files; the folder
// `skip` (the output folder, when it lies inside a walked tree) is left
// out. A file argument is taken whatever its name (a name without a
// registered ending is marked refused).
// Every look goes through `files`.
SourceTree WalkSourceTree(const std::vector<std::string>& arguments, const Options& options,
                          const std::string& skip, FileSystem& files);

}  // namespace brenok

#endif  // BRENOK_PROJECT_SOURCE_TREE_H_
