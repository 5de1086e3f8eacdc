#ifndef BRENOK_CLI_SOURCE_TREE_H_
#define BRENOK_CLI_SOURCE_TREE_H_

#include <string>
#include <vector>

#include "analysis/options.h"
#include "project/tree_files.h"

namespace brenok {

// Walks `arguments`, in their order. A folder is walked recursively, the
// entries of each folder in the byte order of their names, taking the files
// whose names end in an ending of options.C or options.JAVA. Folders whose
// names begin with "." are skipped unless named as an argument; links to
// folders are not followed; links to files count as the files; the folder
// `skip` (the output folder, when it lies inside a walked tree) is left
// out. A file argument is taken whatever its name (a name without a
// registered ending is marked refused).
SourceTree WalkSourceTree(const std::vector<std::string>& arguments, const Options& options,
                          const std::string& skip);

// True when `path` names a folder (links followed).
bool IsFolderPath(const std::string& path);

}  // namespace brenok

#endif  // BRENOK_CLI_SOURCE_TREE_H_
