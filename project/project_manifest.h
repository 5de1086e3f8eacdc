#ifndef BRENOK_PROJECT_PROJECT_MANIFEST_H_
#define BRENOK_PROJECT_PROJECT_MANIFEST_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/path_names.h"
#include "project/content_hash.h"
#include "report/project_page.h"

namespace brenok {

// The small file by which a project report's folder is known as brenok's:
// the options the reports were made with and, for each source, what it was
// when its report was written (size, modification time, content hash), the
// pages written for it, and its summary for the project page. An update
// keeps the reports of unchanged sources and removes only the pages listed
// here. The summaries' function lists, which only a new project page needs,
// are kept in a second file (kFunctionListsName) that an update reads only
// when the page is to be written; the manifest holds each list's length and
// hash, by which the lists are found there and checked.

inline constexpr char kManifestName[] = ".brenok-project";
inline constexpr char kFunctionListsName[] = ".brenok-functions";

struct ManifestEntry {
  std::string source_path;  // as the walk names it; the entry's key
  uint64_t size = 0;
  int64_t modified = 0;
  uint64_t hash = 0;
  // The source's change stamp (TreeFile::stamp) when it had stood unchanged
  // for a while before the run that took its hash: a source with the same
  // stamp, size and time still has that content, and an update keeps its
  // report without reading it. 0: the source is read and hashed again.
  uint64_t stamp = 0;
  // False for a report that was begun but not finished: its pages are
  // brenok's, its record is not to be trusted.
  bool complete = true;
  std::vector<std::string> pages;  // relative to the folder, '/' between names
  // The size in bytes of each page as it was written, one for each of
  // `pages`; empty when not known (a manifest of an earlier format). A page
  // is kept only when it is still there at its recorded size.
  std::vector<uint64_t> page_sizes;
  // The summary's language, lines and deepest nesting; its functions only
  // when `functions_read` (manifests of the earlier formats hold them, the
  // current one holds only their number and hash). Its paths are left to
  // the reader: they follow from the walk and the pages.
  FileSummary summary;
  size_t function_count = 0;
  uint64_t functions_hash = 0;  // FunctionListHash of the functions
  bool functions_read = false;
  // The key of the cross-reference links drawn into its page
  // (CrossReferenceLinks::Key); 0 for a page without them, and for every
  // page of a manifest of an earlier format.
  uint64_t links_key = 0;
};

struct Manifest {
  std::string options;  // the options text the reports were made with
  std::vector<ManifestEntry> entries;
  // What the project page was last written from (a hash of all it shows;
  // 0: not known) and its size in bytes: an update whose page would be the
  // same leaves the page as it is.
  uint64_t page_key = 0;
  uint64_t page_size = 0;
  // The key of the cross-references the page's function index was linked
  // from (ProjectReferences::IndexKey); 0: none, or not known. With it an
  // update whose sources are all as recorded knows the page's key without
  // reading any source.
  uint64_t index_key = 0;
  // The pages of the cross-references (the lists and the names script),
  // relative to the folder, each with its size as written.
  std::vector<std::string> xref_pages;
  std::vector<uint64_t> xref_sizes;
  // The size and ContentHash of the record of the sources' cross-references
  // (kReferenceRecordName) as written; 0 and 0: none to be trusted.
  uint64_t record_size = 0;
  uint64_t record_hash = 0;
};

// The manifest as text: a first line naming the format, then one line per
// source, its pages each followed by its size (and one line for the
// options, one for the page, one for its function index's key and one for
// the record of the cross-references); a file
// line whose page has links is followed by a line of their key, and each
// cross-reference page has a line with its size; fields are separated by
// tabs, texts kept on one line by percent-encoding "%", tabs and line
// breaks. The functions are not written: only their number and hash as the
// entry holds them.
std::string FormatManifest(const Manifest& manifest);

// The manifest in `text`; none when the text is not a manifest or names a
// page outside the folder (an absolute path, "..", an empty name; under
// `rules`, the rules of the output folder's system). The
// earlier formats, without the pages' sizes, and with the function lists in the manifest (and, in
// the first, without the page's key), are read too: their entries come with their functions read,
// and with no page key, so that the page and the function lists are written anew once.
// With `damaged_line`, the number (from 1) of the first line found not to
// be one of a manifest is put there when the text is refused.
std::optional<Manifest> ParseManifest(std::string_view text, PathRules rules,
                                      size_t* damaged_line = nullptr);

// What a damaged manifest still shows: the entries of each of its lines
// that reads as a file line (pages inside the folder only), without its
// options. Their pages are brenok's, and may be replaced or removed.
Manifest SalvageManifest(std::string_view text, PathRules rules);

// A hash of a function list, of every field of every function.
uint64_t FunctionListHash(const std::vector<ProjectFunction>& functions);

// The function lists of a project, each once however many sources share
// it, as the text of the file kFunctionListsName. Empty lists are left out.
std::string FormatFunctionLists(const std::vector<const std::vector<ProjectFunction>*>& lists);

// The lists of the text FormatFunctionLists writes, by their hash; none
// when the text is not such a file. A list whose functions do not give its
// recorded hash is left out, so what is found is what was written.
std::optional<std::unordered_map<uint64_t, std::vector<ProjectFunction>>> ParseFunctionLists(
    std::string_view text);

// True when `relative` names a place inside the folder under the path
// rules of the folder's system: not empty, not absolute, no "." or ".." or
// empty name between its '/'; under Windows rules no '\\' or ':' either
// (another separator, a drive or a stream).
bool IsInsideFolder(std::string_view relative, PathRules rules);

}  // namespace brenok

#endif  // BRENOK_PROJECT_PROJECT_MANIFEST_H_
