/*
 * Writes pages of cross-reference lists and computes the paths and anchors that lead to them. Both
 * come from one hash of the caller's key, so a link and the section it points to agree only while
 * both sides pass the same key. A page is written as start, sections, end; each section writer
 * opens and closes its own block. File names, texts and links are kept raw in the rows and escaped
 * as they are appended.
 */
#include "report/cross_reference_lists.h"

#include <cstdint>

#include "analysis/html_escape.h"
#include "report/html_head.h"
#include "report/line_links.h"

namespace brenok {
namespace {

uint64_t Fnv1a(std::string_view key) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : key) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // change the hash and with it page names and anchors.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void AppendLink(std::string_view href, std::string_view text, std::string& out) {
  out.append("<a href=\"");
  AppendHtmlAttribute(href, out);
  out.append("\">");
  AppendHtmlText(text, out);
  out.append("</a>");
}

// `text` without its leading blanks, cut at `limit` bytes on a character's
// start.
std::string_view Shown(std::string_view text, size_t limit) {
  const size_t first = text.find_first_not_of(" \t");
  text = first == std::string_view::npos ? std::string_view() : text.substr(first);
  if (text.size() <= limit) return text;
  // Steps back over UTF-8 continuation bytes. With a limit of 200 and a three-byte character at
  // bytes 199 to 201, byte 200 is a continuation, so the cut moves to 199 and drops the whole
  // character.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string_view ShownUseText(std::string_view line) {
  return Shown(line, kCrossReferenceTextLimit);
}

namespace {

constexpr char kDigits[] = "0123456789abcdef";

void AppendHex(uint64_t hash, std::string& out) {
  for (int shift = 60; shift >= 0; shift -= 4) out.push_back(kDigits[(hash >> shift) & 0xF]);
}

void WriteSectionStart(std::string_view id, PageWriter& page) {
  std::string line = "<section id=\"";
  AppendHtmlAttribute(id, line);
  line.append("\"><pre>");
  page.Line(line);
}

void WriteSectionEnd(PageWriter& page) { page.Line("</pre></section>"); }

// The result is not escaped; callers pass it through AppendLink or AppendHtmlText.
std::string Place(const CrossReferenceRow& row) {
  if (row.line == 0) return std::string(row.file);
  return std::string(row.file) + ":" + std::to_string(row.line);
}

}  // namespace

std::string CrossReferencePagePath(std::string_view key) {
  const uint64_t hash = Fnv1a(key);
  std::string path(kCrossReferenceFolder);
  path.push_back('/');
  // The first two digits name a folder of their own: the pages of a large
  // tree spread over 256 folders instead of crowding one.
  for (int shift = 60; shift >= 0; shift -= 4) {
    path.push_back(kDigits[(hash >> shift) & 0xF]);
    if (shift == 56) path.push_back('/');
  }
  path.append(".html");
  return path;
}

std::string CrossReferenceSectionId(std::string_view key) {
  std::string id;
  AppendHex(Fnv1a(key), id);
  return id;
}

// Hashes twice: the key's hash picks a bucket number, and the set name, a line break and that
// number form the key of the page path. A hash ending in hex 401 gives bucket 1. Lists that share
// a bucket share a page and are told apart by CrossReferenceSectionId, which uses the whole hash.
std::string CrossReferenceBucketPath(std::string_view set, std::string_view key) {
  return CrossReferencePagePath(std::string(set) + "\n" +
                                std::to_string(Fnv1a(key) % kCrossReferenceBuckets));
}

void WriteListPageStart(std::string_view title, PageWriter& page) {
  page.Line("<html>");
  WriteHtmlHead(page, title);
  WriteLinkStyle(page);
  // The section the address names shows alone; without one, all show.
  page.Line("<style>body:has(section:target) section:not(:target) {display:none;}</style>");
  page.Line("<body>");
}

void WriteListPageEnd(PageWriter& page) {
  page.Line("</body>");
  page.Line("</html>");
}

void WriteDefinitionListSection(std::string_view id, std::string_view name,
                                std::span<const CrossReferenceRow> definitions, PageWriter& page) {
  WriteSectionStart(id, page);
  std::string line = "【定義一覧】";
  AppendHtmlText(name, line);
  page.Line(line);
  page.Line(DefinitionsTitle(definitions.size()) + "<br>");
  for (const CrossReferenceRow& row : definitions) {
    line.clear();
    AppendLink(row.href, Place(row), line);
    line.append("  ");
    AppendHtmlText(row.text, line);
    page.Line(line);
  }
  WriteSectionEnd(page);
}

void WriteUseListSection(std::string_view id, const CrossReferenceRow& definition,
                         std::span<const CrossReferenceRow> uses, PageWriter& page) {
  WriteSectionStart(id, page);
  std::string line = "【参照一覧】";
  AppendLink(definition.href, definition.text, line);
  line.append(" \xE2\x80\x94 ");
  AppendHtmlText(Place(definition), line);
  page.Line(line);
  // Counts every use passed in, so the number can exceed the rows below, where uses on one line
  // are merged.
  page.Line(UsesTitle(uses.size()) + "<br>");
  for (size_t i = 0; i < uses.size(); ++i) {
    const CrossReferenceRow& row = uses[i];
    const bool new_file = i == 0 || uses[i - 1].file != row.file;
    // Compares only with the use just before, so uses of one line must be neighbours. Uses at
    // a.c:5, a.c:5, a.c:9 and b.c:9 give rows 5 and 9 under a.c, then 9 under b.c, because a new
    // file is never skipped.
    if (!new_file && uses[i - 1].line == row.line) continue;
    line.clear();
    if (new_file) {
      AppendHtmlText(row.file, line);
      page.Line(line);
      line.clear();
    }
    std::string number = std::to_string(row.line);
    // Right-aligns numbers to seven columns, so 587 gets four blanks, outside the link. The size
    // test keeps the unsigned subtraction from wrapping on longer numbers.
    line.append(number.size() < 7 ? 7 - number.size() : 0, ' ');
    AppendLink(row.href, number, line);
    line.append("  ");
    AppendHtmlText(Shown(row.text, kCrossReferenceTextLimit), line);
    page.Line(line);
  }
  WriteSectionEnd(page);
}

}  // namespace brenok
