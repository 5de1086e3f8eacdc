#include "analysis/html_escape.h"

namespace brenok {
namespace {

void Append(std::string_view s, bool attribute, std::string& out) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char* entity;
    switch (s[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        if (!attribute) continue;
        entity = "&#39;";
        break;
      default:
        continue;
    }
    out.append(s, start, i - start);
    out.append(entity);
    start = i + 1;
  }
  out.append(s, start, s.size() - start);
}

}  // namespace

void AppendHtmlText(std::string_view s, std::string& out) { Append(s, false, out); }

std::string EscapeHtmlText(std::string_view s) {
  std::string out;
  Append(s, false, out);
  return out;
}

void AppendHtmlAttribute(std::string_view s, std::string& out) { Append(s, true, out); }

std::string EscapeHtmlAttribute(std::string_view s) {
  std::string out;
  Append(s, true, out);
  return out;
}

}  // namespace brenok
