#ifndef BRENOK_REPORT_CROSS_REFERENCE_LISTS_H_
#define BRENOK_REPORT_CROSS_REFERENCE_LISTS_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "report/report_page.h"

namespace brenok {

// The lists a cross-reference leads to when one line is not enough: the
// definitions of a name, and the uses of a definition. Lists are grouped
// into pages, each list a section of its page addressed by its anchor
// ("xref/01/23456789abcdef.html#0123456789abcdef"), written once however
// many links lead to it. A page addressed with the anchor of one of its
// sections shows that section alone (by its style, no script); without an
// anchor it shows them all.

// The folder of the output folder that holds the list pages.
inline constexpr std::string_view kCrossReferenceFolder = "xref";

// The path of a list page relative to the output folder: "xref/", 16
// hexadecimal digits of a hash of `key` with a '/' after the first two
// ("xref/01/23456789abcdef.html"). The caller's key says
// which list it is (the name and kind of use for a list of definitions,
// the file, name and line for a list of uses), so a page keeps its name
// from run to run; the digits are lower case, so names that differ only
// in case (Foo, foo) never meet where the file system folds case.
std::string CrossReferencePagePath(std::string_view key);

// The anchor of the section of the list that `key` names within its page:
// 16 lower-case hexadecimal digits of a hash of the key.
std::string CrossReferenceSectionId(std::string_view key);
// The page of the bucket that `key` falls into by its hash, one of
// kCrossReferenceBuckets of the set `set` ("xref/" and a path as
// CrossReferencePagePath gives): lists are grouped so into far fewer pages
// than there are lists.
inline constexpr unsigned kCrossReferenceBuckets = 1024;
std::string CrossReferenceBucketPath(std::string_view set, std::string_view key);

// One row of a list: a file (as the reader knows it, '/' between
// folders), a line from 1, the text shown (a header, or the line's text)
// and the link, relative to the list page ("../kernel/acct.c.htm#L587").
struct CrossReferenceRow {
  std::string_view file;
  size_t line = 0;
  std::string_view text;
  std::string_view href;
};

// A page of lists: its head (titled `title`, with the style that shows an
// addressed section alone), then its sections, then its end.
void WriteListPageStart(std::string_view title, PageWriter& page);
void WriteListPageEnd(PageWriter& page);

// The section `id` listing the definitions of `name`: "【定義一覧】" and the
// name, the count ("3 definitions"), then one row per definition:
// "file:line" linking to the definition, and its header.
void WriteDefinitionListSection(std::string_view id, std::string_view name,
                                std::span<const CrossReferenceRow> definitions, PageWriter& page);

// The section `id` listing the uses of one definition: "【参照一覧】" and its header
// linking to `definition.href` and " — file:line" (the file's text alone
// when the line is 0: definitions that share their uses say "3 definitions"), the count ("12
// uses"), then the uses grouped by file (rows of one file follow each other): the file's name, and
// per line its number linking to the line and the line's text. Uses on one line make one row, and a
// long text is cut at kCrossReferenceTextLimit bytes, so a line of 100,000 names costs one row.
inline constexpr size_t kCrossReferenceTextLimit = 200;
// A use's line as its row shows it: without its leading blanks, cut at
// kCrossReferenceTextLimit bytes on a character's start.
std::string_view ShownUseText(std::string_view line);
void WriteUseListSection(std::string_view id, const CrossReferenceRow& definition,
                         std::span<const CrossReferenceRow> uses, PageWriter& page);

}  // namespace brenok

#endif  // BRENOK_REPORT_CROSS_REFERENCE_LISTS_H_
