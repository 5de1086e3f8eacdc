/*
 * Turns page names into text that comes out equal where a folder's file system would take them as
 * one file. FoldingOf finds the rule by asking the file system about a file already there;
 * FoldedName then applies that rule to the text alone, without looking at the disk.
 */
#include "project/name_folding.h"

#include "platform/ascii_text.h"
#include "platform/path_names.h"

namespace brenok {

std::string FoldedName(std::string_view relative, NameFolding folding) {
  std::string folded;
  folded.reserve(relative.size());
  size_t start = 0;
  for (;;) {
    const size_t slash = relative.find('/', start);
    std::string_view name =
        relative.substr(start, slash == relative.npos ? relative.npos : slash - start);
    // Done for each name, not just the last: "Sub. /X.c." gives "sub/x.c".
    if (folding == NameFolding::kWindows) {
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    }
    for (const char c : name) {
      // Bytes outside A to Z, those of UTF-8 letters included, pass unchanged.
      folded.push_back(folding == NameFolding::kExact || c < 'A' || c > 'Z' ? c : c - 'A' + 'a');
    }
    if (slash == relative.npos) return folded;
    folded.push_back('/');
    start = slash + 1;
  }
}

NameFolding FoldingOf(FileSystem& files, const std::string& folder, const std::string& probe) {
  if (files.Separator() == '\\') return NameFolding::kWindows;
  const std::string upper = AsciiUpperCase(probe);
  // Without a lower-case letter to change, the second look-up would only find the probe itself and
  // prove nothing.
  if (upper == probe) return NameFolding::kExact;
  FileInfo original;
  FileInfo other;
  const char separator = files.Separator();
  if (!files.Stat(JoinPath(folder, probe, separator), FileSystem::Links::kDoNotFollow, original)
           .ok() ||
      !files.Stat(JoinPath(folder, upper, separator), FileSystem::Links::kDoNotFollow, other)
           .ok()) {
    return NameFolding::kExact;
  }
  // A file system without file numbers: the upper-case name found a file.
  if (original.number == 0 && other.number == 0) return NameFolding::kCase;
  // Both names may exist as separate files, so only the same number on the same device shows
  // folding.
  return original.number == other.number && original.device == other.device ? NameFolding::kCase
                                                                            : NameFolding::kExact;
}

}  // namespace brenok
