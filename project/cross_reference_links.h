#ifndef BRENOK_PROJECT_CROSS_REFERENCE_LINKS_H_
#define BRENOK_PROJECT_CROSS_REFERENCE_LINKS_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "project/cross_reference_table.h"
#include "report/cross_reference_lists.h"
#include "report/line_links.h"
#include "report/project_page.h"
#include "report/report_page.h"

namespace brenok {

// Where the table's files are in a project report: per file (in the
// table's order) the page that holds its source lines and the name a
// reader knows it by, both relative to the output folder, '/' between
// folders ("kernel/acct.c.htm", "kernel/acct.c").
// `list_pages` holds the address of every list of several definitions that a
// use leads to (AddDefinitionListPages fills it once for all files).
struct CrossReferencePlaces {
  std::vector<std::string> pages;
  std::vector<std::string> names;
  std::unordered_map<uint32_t, std::string> list_pages;
};

// The link from the page `from` to `to` (both relative to the output
// folder), percent-encoded as report pages link each other.
std::string LinkBetween(std::string_view from, std::string_view to);

// The addresses of the lists a project's links lead to, relative to the
// output folder: a page and the anchor of the list's section there
// ("xref/01/23456789abcdef.html#0123456789abcdef"). A list of several
// definitions is named from the name and where each definition is (so that
// its address stays while the list does) and lies in the bucket page of
// that key; the uses of a definition lie in the page of its file's lists of
// uses (the bucket of the file's name, shared with a few other files), unless all of them reach it
// through one list of several: those are shared by the list's definitions and lie in a bucket page
// too.
std::string DefinitionListAddress(const CrossReferenceTable& table,
                                  const CrossReferencePlaces& places, uint32_t list);
// Fills places.list_pages: each list's address is made once, however many
// uses lead to it, so 50,000 definitions of one name cost one walk.
void AddDefinitionListPages(const CrossReferenceTable& table, CrossReferencePlaces& places);
std::string UseListAddress(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                           DefinitionRef definition);
// REQUIRES (both): places.list_pages filled by AddDefinitionListPages.

// The links of one file's report lines, for either HTML writer: each use
// leads to its definition's line ("PAGE#L<n>"), or to the list of its
// definitions when several are visible; the name on a definition's line
// leads to the list of its uses when it has any. `lines(i)` is the source
// line i (from 0) as the report shows it (tabs expanded).
class CrossReferenceLinks final : public LineLinkSource {
 public:
  CrossReferenceLinks(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                      uint32_t file, std::function<std::string_view(size_t)> lines);
  // The same links from what they need of the lines alone: `line_size(i)`
  // the size of source line i as the report shows it, and
  // `name_columns[d]` the column of definition d's name on its line
  // (DefinitionNameColumn, kNoColumn where it does not show).
  CrossReferenceLinks(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                      uint32_t file, std::function<size_t(size_t)> line_size,
                      const std::vector<uint32_t>& name_columns);
  bool Draw(size_t index, std::string_view html, std::string& out) const override;

  static constexpr uint32_t kNoColumn = UINT32_MAX;
  // The column of the first whole `name` on `line`, kNoColumn when none.
  static uint32_t DefinitionNameColumn(std::string_view line, std::string_view name);

  // A hash of every link drawn (line, column, name, address, title), never
  // 0: a page written from the same source with the same key has the same
  // bytes.
  uint64_t Key() const;

 private:
  struct Target {
    std::string href;
    std::string title;
  };
  struct Drawn {
    size_t column;
    std::string_view name;
    uint32_t target;
  };
  uint32_t TargetOfList(uint32_t list);
  void AddUses();
  void AddDefinitionNames(const std::function<uint32_t(uint32_t)>& name_column);

  const CrossReferenceTable& table_;
  const CrossReferencePlaces& places_;
  uint32_t file_;
  std::function<size_t(size_t)> line_size_;
  std::vector<Target> targets_;
  std::unordered_map<uint32_t, uint32_t> list_targets_;  // per list met: its target
  std::vector<Drawn> drawn_;                             // in line and column order
  std::vector<uint32_t> drawn_lines_;                    // per drawn link: its line
};

// One section of a list page: the definitions of `list`, or, when `list`
// is CrossReferenceTable::kNowhere, the uses of `definition`.
struct ListSection {
  std::string id;
  uint32_t list = CrossReferenceTable::kNowhere;
  DefinitionRef definition;
};

// Meets each list page of the project once, in the order
// WriteCrossReferenceLists writes them, with its path, its title and its
// sections: first the pages of the lists of uses of files' definitions
// (each file's in the bucket of its name, the files in the table's order and
// each one's lists in the order of its definitions; titled with the file's
// name when it is the page's only file), then the pages of lists of several
// definitions (each one's sections in the order of their anchors); the
// pages of each kind in the order of their paths. A list is one section
// however many links lead to it: definitions that every use reaches through
// one list of several share one section of uses, which leads to that list,
// so 50,000 definitions of one name give two sections.
void ForEachCrossReferencePage(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                               const std::function<void(const std::string&, std::string_view,
                                                        std::span<const ListSection>)>& page);

// Writes every list page of the project. `lines(file, i)` is source line i
// of a file; `write(path, writer)` creates the page at `path` (relative to
// the output folder) and has `writer` fill it.
void WriteCrossReferenceLists(
    const CrossReferenceTable& table, const CrossReferencePlaces& places,
    const std::function<std::string_view(uint32_t, size_t)>& lines,
    const std::function<void(const std::string&, const std::function<void(PageWriter&)>&)>& write);

// Gives the function entries of `files` their cross-references for the
// project page at `project_page` (relative to the output folder): the link
// to the definition's line and its title ("void f(int a) — a.c:3"), and
// the link to the list of its uses with their count when it has uses,
// each relative to the project page. A file is table file i when its
// anchor_page is places.pages[i]; an entry is the function definition of
// that file whose header is the entry's (its type, a blank and its name)
// with its parameters, in order where several are. Entries and files that
// match none are left as they are.
// REQUIRES: places.list_pages filled by AddDefinitionListPages.
void LinkFunctionIndex(const CrossReferenceTable& table, const CrossReferencePlaces& places,
                       std::string_view project_page, std::vector<FileSummary>& files);

// A hash of everything of the table that LinkFunctionIndex gives a
// project's function entries (each function definition's page, name,
// header, line, count of uses and list of uses), so that a project page
// whose key counts it is written again when any of it changes, though the
// function index itself stays the same.
// REQUIRES: places.list_pages filled by AddDefinitionListPages.
uint64_t FunctionIndexKey(const CrossReferenceTable& table, const CrossReferencePlaces& places);

}  // namespace brenok

#endif  // BRENOK_PROJECT_CROSS_REFERENCE_LINKS_H_
