#include "platform/profile_format.h"

#include <cstddef>
#include <optional>

#include "platform/ascii_text.h"

namespace brenok {
namespace {

// One line of the file: its text without the line end, and where the next
// line starts.
struct Line {
  std::string_view text;
  size_t begin = 0;
  size_t end = 0;  // just after the line end
};

std::optional<Line> LineAt(std::string_view content, size_t begin) {
  if (begin >= content.size()) return std::nullopt;
  size_t lf = content.find('\n', begin);
  size_t end = lf == std::string_view::npos ? content.size() : lf + 1;
  std::string_view text = content.substr(begin, (lf == std::string_view::npos ? end : lf) - begin);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return Line{text, begin, end};
}

// The section name of a "[Section]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimBlanksAndTabs(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanksAndTabs(line.substr(1, close - 1));
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

std::optional<Entry> KeyValue(std::string_view line) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Entry{TrimBlanksAndTabs(line.substr(0, eq)), TrimBlanksAndTabs(line.substr(eq + 1))};
}

// Where things are in the file for one section and key.
struct Place {
  bool section_found = false;
  size_t section_end = 0;  // after the last non-empty line of the section
  std::optional<Line> key_line;
};

Place Find(std::string_view content, std::string_view section, std::string_view key) {
  Place place;
  bool inside = false;
  for (auto line = LineAt(content, 0); line; line = LineAt(content, line->end)) {
    if (auto name = SectionName(line->text)) {
      if (inside) break;  // the first matching section ends here
      inside = EqualsIgnoringAsciiCase(*name, section) && !place.section_found;
      if (inside) {
        place.section_found = true;
        place.section_end = line->end;
      }
      continue;
    }
    if (!inside) continue;
    if (!TrimBlanksAndTabs(line->text).empty()) place.section_end = line->end;
    if (auto entry = KeyValue(line->text); entry && EqualsIgnoringAsciiCase(entry->key, key)) {
      place.key_line = *line;
      break;
    }
  }
  return place;
}

// Ends the last line of `out` when it has no line end, before a line is
// added after it. A lone CR there is the first half of a line end: it gets
// its LF, never a second CR, so that the line keeps its text.
void EndLastLine(std::string& out, std::string_view eol) {
  if (out.empty() || out.back() == '\n') return;
  out.append(out.back() == '\r' ? std::string_view("\n") : eol);
}

}  // namespace

std::string ProfileValue(std::string_view content, std::string_view section, std::string_view key) {
  Place place = Find(content, section, key);
  if (!place.key_line) return "";
  std::string_view value = KeyValue(place.key_line->text)->value;
  // Like the system's profile functions, a read drops the quotation marks
  // (double or single) that enclose a whole value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string WithProfileValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value,
                             std::string_view new_line_end) {
  const size_t first_lf = content.find('\n');
  const std::string_view eol = first_lf == std::string_view::npos              ? new_line_end
                               : first_lf > 0 && content[first_lf - 1] == '\r' ? "\r\n"
                                                                               : "\n";
  std::string entry = std::string(key) + "=" + std::string(value);
  Place place = Find(content, section, key);
  std::string out;
  out.reserve(content.size() + entry.size() + section.size() + 8);
  if (place.key_line) {
    // Replace the text of the key's line, keeping its line end.
    out.append(content.substr(0, place.key_line->begin));
    out.append(entry);
    out.append(content.substr(place.key_line->begin + place.key_line->text.size()));
    return out;
  }
  if (place.section_found) {
    size_t at = place.section_end;
    out.append(content.substr(0, at));
    EndLastLine(out, eol);
    out.append(entry).append(eol);
    out.append(content.substr(at));
    return out;
  }
  out.append(content);
  EndLastLine(out, eol);
  out.append("[").append(section).append("]").append(eol);
  out.append(entry).append(eol);
  return out;
}

}  // namespace brenok
