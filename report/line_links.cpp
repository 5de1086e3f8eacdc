#include "report/line_links.h"

#include "analysis/html_escape.h"

namespace brenok {
namespace {

// The length of the piece of `html` at `i`: a whole tag ('<' to '>'), a
// whole character reference ('&' to ';') or one byte. `text` is set when
// the piece stands for a source byte.
size_t PieceAt(std::string_view html, size_t i, bool& text) {
  const char c = html[i];
  text = c != '<';
  if (c != '<' && c != '&') return 1;
  const size_t end = html.find(c == '<' ? '>' : ';', i);
  return end == std::string_view::npos ? html.size() - i : end - i + 1;
}

size_t TextBytes(std::string_view html) {
  size_t count = 0;
  for (size_t i = 0; i < html.size();) {
    bool text = false;
    i += PieceAt(html, i, text);
    count += text ? 1 : 0;
  }
  return count;
}

// True when `html` at `i` shows `name` as plain bytes, no tag or escaped
// character among them.
bool ShowsName(std::string_view html, size_t i, std::string_view name) {
  if (name.empty() || html.size() - i < name.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    const char c = html[i + k];
    if (c != name[k] || c == '<' || c == '&') return false;
  }
  return true;
}

void AppendLinkOpen(const LineLink& link, std::string& out) {
  out.append("<a href=\"");
  AppendHtmlAttribute(link.href, out);
  out.append("\" title=\"");
  AppendHtmlAttribute(link.title, out);
  out.append("\" style=\"color:inherit\">");
}

std::string CountTitle(size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

void AppendLinkedLine(std::string_view html, size_t text_size, std::span<const LineLink> links,
                      std::string& out) {
  const size_t total = TextBytes(html);
  if (links.empty() || text_size > total) {
    out.append(html);
    return;
  }
  const size_t start = total - text_size;
  size_t next = 0;  // the first link not drawn or left out yet
  size_t position = 0;
  for (size_t i = 0; i < html.size();) {
    bool text = false;
    const size_t length = PieceAt(html, i, text);
    if (text) {
      while (next < links.size() && start + links[next].column < position) ++next;
      if (next < links.size() && start + links[next].column == position) {
        const LineLink& link = links[next++];
        if (ShowsName(html, i, link.name)) {
          AppendLinkOpen(link, out);
          out.append(html.substr(i, link.name.size()));
          out.append("</a>");
          i += link.name.size();
          position += link.name.size();
          continue;
        }
      }
      ++position;
    }
    out.append(html.substr(i, length));
    i += length;
  }
}

std::string DefinitionTitle(std::string_view header, std::string_view file, size_t line) {
  std::string title(header);
  title.append(" \xE2\x80\x94 ").append(file).push_back(':');
  title.append(std::to_string(line));
  return title;
}

std::string DefinitionsTitle(size_t count) {
  return CountTitle(count, "definition", "definitions");
}

std::string UsesTitle(size_t count) { return CountTitle(count, "use", "uses"); }

}  // namespace brenok
