#ifndef BRENOK_CLI_PROJECT_MANIFEST_H_
#define BRENOK_CLI_PROJECT_MANIFEST_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/project_page.h"

namespace brenok {

// The small file by which a project report's folder is known as brenok's:
// the options the reports were made with and, for each source, what it was
// when its report was written (size, modification time, content hash), the
// pages written for it, and its summary for the project page. An update
// keeps the reports of unchanged sources and removes only the pages listed
// here.

inline constexpr char kManifestName[] = ".brenok-project";

struct ManifestEntry {
  std::string source_path;  // as the walk names it; the entry's key
  uint64_t size = 0;
  int64_t modified = 0;
  uint64_t hash = 0;
  // False for a report that was begun but not finished: its pages are
  // brenok's, its record is not to be trusted.
  bool complete = true;
  std::vector<std::string> pages;  // relative to the folder, '/' between names
  FileSummary summary;
};

struct Manifest {
  std::string options;  // the options text the reports were made with
  std::vector<ManifestEntry> entries;
  // What the project page was last written from (a hash of all it shows;
  // 0: not known) and its size in bytes: an update whose page would be the
  // same leaves the page as it is.
  uint64_t page_key = 0;
  uint64_t page_size = 0;
};

// The manifest as text: a first line naming the format, then one line per
// field; texts are kept on one line by percent-encoding "%", tabs and line
// breaks.
std::string FormatManifest(const Manifest& manifest);

// The manifest in `text`; none when the text is not a manifest or names a
// page outside the folder (an absolute path, "..", an empty name). The
// first format, without the page's key, is read too: its page is then
// written anew.
std::optional<Manifest> ParseManifest(std::string_view text);

// True when `relative` names a place inside the folder: not empty, not
// absolute, no "." or ".." or empty name between its '/'.
bool IsInsideFolder(std::string_view relative);

// A hash of file contents for noticing changes (not for security): 64 bits,
// eight bytes at a time in four interleaved lanes.
uint64_t ContentHash(std::string_view bytes);

// ContentHash of text given in pieces, whose whole length is known before
// the first: the same value as ContentHash of the pieces joined, without
// the joined text.
class ContentHasher {
 public:
  explicit ContentHasher(uint64_t length);
  void Add(std::string_view piece);
  uint64_t Finish() const;

 private:
  uint64_t lanes_[4];
  char pending_[32];  // the start of a block of 32 bytes still to come
  size_t held_ = 0;   // bytes in pending_
};

}  // namespace brenok

#endif  // BRENOK_CLI_PROJECT_MANIFEST_H_
