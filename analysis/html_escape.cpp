#include "analysis/html_escape.h"

#include "platform/byte_search.h"

namespace brenok {
namespace {

// The entity of a character that has one.
std::string_view EntityOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:  // the single quote, in attributes
      return "&#39;";
  }
}

void Append(std::string_view s, bool attribute, std::string& out) {
  // The text between two characters that take an entity goes in whole.
  const std::string_view special = attribute ? "&<>\"'" : "&<>\"";
  size_t start = 0;
  for (size_t i = FindAnyByte(s, special); i != std::string_view::npos;
       i = FindAnyByte(s, special, start)) {
    out.append(s.substr(start, i - start));
    out.append(EntityOf(s[i]));
    start = i + 1;
  }
  out.append(s.substr(start));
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
