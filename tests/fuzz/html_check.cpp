/*
 * Scans a report page once from front to back and returns the first sign of unescaped text, or an
 * empty string. HtmlEscapingFault checks the text before each '<', jumps over whole scripts, and
 * hands other tags to TagFault, which reports where the tag ends so that the scan resumes there.
 */
#include "fuzz/html_check.h"

#include <array>

namespace brenok::fuzzing {
namespace {

// The tags of the report pages, as written.
constexpr std::array<std::string_view, 13> kTags = {"html", "body",  "pre",      "br",    "a",
                                                    "font", "HTML",  "FRAMESET", "FRAME", "DIV",
                                                    "meta", "title", "style"};

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool IsValueFault(char c) { return c == '<' || c == '>' || c == '"' || c == '\''; }

// The excerpt starts up to 40 bytes before the fault and is at most 80 long: a fault at byte 100
// shows bytes 60 to 139.
std::string Where(std::string_view what, size_t at, std::string_view page) {
  const size_t from = at > 40 ? at - 40 : 0;
  return std::string(what) + " at byte " + std::to_string(at) + ": " +
         std::string(page.substr(from, 80));
}

// Checks the tag that begins at page[at] == '<'; `end` is set after its '>'.
std::string TagFault(std::string_view page, size_t at, size_t& end) {
  size_t i = at + 1;
  if (i < page.size() && page[i] == '/') ++i;
  const size_t name_begin = i;
  while (i < page.size() && IsNameChar(page[i])) ++i;
  const std::string_view name = page.substr(name_begin, i - name_begin);
  bool known = false;
  // The match is exact, case included, so "Body" is refused. An empty name, as after a bare '<',
  // matches nothing either.
  for (std::string_view tag : kTags) known |= name == tag;
  if (!known) return Where("a '<' that begins no tag of the program", at, page);
  for (;;) {
    while (i < page.size() && page[i] == ' ') ++i;
    if (i >= page.size()) return Where("an unended tag", at, page);
    if (page[i] == '>') {
      end = i + 1;
      return "";
    }
    const size_t attribute = i;
    while (i < page.size() && IsNameChar(page[i])) ++i;
    // Whatever is no blank, '>' or name character ends here, so "<br/>" is refused at its slash.
    // This also guarantees that each round moves forward.
    if (i == attribute) return Where("a stray character in a tag", i, page);
    if (i < page.size() && page[i] == '=') {
      ++i;
      if (i < page.size() && (page[i] == '"' || page[i] == '\'')) {
        const char quote = page[i++];
        const size_t close = page.find(quote, i);
        if (close == std::string_view::npos) return Where("an unended value", attribute, page);
        // The value ends at the first matching quote, so this finds only brackets and the other
        // kind of quote, as in 'a"b'.
        for (size_t k = i; k < close; ++k) {
          if (IsValueFault(page[k])) return Where("a quote or bracket in a value", k, page);
        }
        i = close + 1;
      } else {
        while (i < page.size() && page[i] != ' ' && page[i] != '>') {
          if (IsValueFault(page[i])) return Where("a quote or bracket in a value", i, page);
          ++i;
        }
      }
    }
  }
}

}  // namespace

std::string HtmlEscapingFault(std::string_view page) {
  size_t i = 0;
  size_t text_begin = 0;
  for (;;) {
    i = page.find('<', i);
    // A '>' in the text between tags is outside text that was not escaped.
    const size_t text_end = i == std::string_view::npos ? page.size() : i;
    // Without a further '<', the text runs to the end of the page, so the tail is checked before
    // the scan returns.
    const size_t bracket = page.substr(text_begin, text_end - text_begin).find('>');
    if (bracket != std::string_view::npos) {
      return Where("a '>' outside a tag", text_begin + bracket, page);
    }
    if (i == std::string_view::npos) return "";
    if (page.substr(i).starts_with("<SCRIPT")) {
      const size_t close = page.find("</SCRIPT>", i);
      if (close == std::string_view::npos) return Where("an unended script", i, page);
      // The 9 is the length of "</SCRIPT>"; script content is never checked as text or tags.
      i = text_begin = close + 9;
      continue;
    }
    size_t end = i + 1;
    std::string fault = TagFault(page, i, end);
    if (!fault.empty()) return fault;
    i = text_begin = end;
  }
}

}  // namespace brenok::fuzzing
