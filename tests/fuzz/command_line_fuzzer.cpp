// A fuzzer for the command-line text of the desktop program: any text splits
// without a fault, and paths quoted as a shell would pass them come back
// exactly.
//
// The input: the command-line text itself, and, read as paths separated by
// NUL bytes, the paths of the round trip.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/intake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brenok;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SplitCommandLine(text);
  CommandLineFiles(text);

  // Paths without quotation marks, joined with blanks, each quoted when it
  // holds a blank.
  std::vector<std::string> paths;
  std::string command;
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t nul = text.find('\0', begin);
    if (nul == std::string_view::npos) nul = text.size();
    std::string path;
    for (char c : text.substr(begin, nul - begin)) {
      if (c != '"' && c != '\0') path.push_back(c);
    }
    begin = nul + 1;
    if (path.find_first_not_of(' ') == std::string::npos) continue;
    const bool quoted = path.find(' ') != std::string::npos;
    if (!command.empty()) command.push_back(' ');
    command.append(quoted ? "\"" + path + "\"" : path);
    paths.push_back(std::move(path));
  }
  if (paths.empty()) return 0;
  const std::optional<FileList> split = SplitCommandLine(command);
  if (!split || *split != paths) {
    std::fprintf(stderr, "command line [%s] does not give its %zu paths back\n", command.c_str(),
                 paths.size());
    std::abort();
  }
  return 0;
}
