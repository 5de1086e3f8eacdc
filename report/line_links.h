#ifndef BRENOK_REPORT_LINE_LINKS_H_
#define BRENOK_REPORT_LINE_LINKS_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace brenok {

// Links drawn into a finished HTML report line: the writers draw only the
// links they are handed.

// One link of a source line: the name at byte `column` of the source line
// (tabs expanded, as the report shows it), and where it leads. `href` and
// `title` are plain text; they are escaped here for the quoted attribute.
struct LineLink {
  size_t column = 0;
  std::string_view name;
  std::string_view href;
  std::string_view title;
};

// Appends `html`, a report line in HTML form, to `out` with each of `links`
// drawn as '<a href="…" title="…" style="color:inherit">name</a>' around
// exactly its name. The source text is the last `text_size` bytes of the
// line's text (the number, depth and tree prefix come before it; the
// re-indentation's dashes stand one for each blank they replace), so
// column c is the text's (size - text_size + c)-th byte, an escaped
// character counting as its one source byte. `links` are in column order.
// A link is left out where the line does not show its name there, or
// where the name is cut by the program's own markup (a tag is never
// entered or split). The work is linear in the line and the links.
void AppendLinkedLine(std::string_view html, size_t text_size, std::span<const LineLink> links,
                      std::string& out);

// The title of a link to one definition: "void acct_collect(long
// exitcode, int group_dead) — acct.c:587" (`line` from 1).
std::string DefinitionTitle(std::string_view header, std::string_view file, size_t line);
// The title of a link to a list: "3 definitions", "1 use", "12 uses".
std::string DefinitionsTitle(size_t count);
std::string UsesTitle(size_t count);

// What a writer asks while it writes report line `index` (from 0): the
// line drawn with its links. Returns false when the line has none; the
// writer then writes the line as it is.
class LineLinkSource {
 public:
  virtual ~LineLinkSource() = default;
  virtual bool Draw(size_t index, std::string_view html, std::string& out) const = 0;
};

}  // namespace brenok

#endif  // BRENOK_REPORT_LINE_LINKS_H_
