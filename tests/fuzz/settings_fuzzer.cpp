// A round-trip fuzzer for the settings format: after a write, the written
// key reads back as written (in any letter case), every other key reads as
// before, and every other line of the file stays byte for byte, its line end
// included.
//
// The input: a byte choosing the section and the key, the value's length,
// the value (mapped to the characters a value can hold), then the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_format.h"

namespace {

constexpr const char* kSections[] = {"Extension", "Option", "Location", "x"};
constexpr const char* kKeys[] = {"C", "JAVA", "Out", "Tab", "IEPath", "Left", "k"};

void Fail(const char* what, std::string_view before, std::string_view after) {
  std::fprintf(stderr, "%s\nbefore: [%.*s]\nafter: [%.*s]\n", what, static_cast<int>(before.size()),
               before.data(), static_cast<int>(after.size()), after.data());
  std::abort();
}

struct Line {
  std::string_view text;  // without the line end
  std::string_view end;   // "\n" or "\r\n"; "" or "\r" for a last line without LF
};

// The lines as the format reads them: a line ends at LF, and one CR before
// the LF (or at the end of the file) belongs to the line end.
std::vector<Line> Lines(std::string_view content) {
  std::vector<Line> lines;
  size_t begin = 0;
  while (begin < content.size()) {
    size_t lf = content.find('\n', begin);
    size_t stop = lf == std::string_view::npos ? content.size() : lf;
    size_t text_end = stop > begin && content[stop - 1] == '\r' ? stop - 1 : stop;
    size_t next = lf == std::string_view::npos ? content.size() : lf + 1;
    lines.push_back(
        {content.substr(begin, text_end - begin), content.substr(text_end, next - text_end)});
    begin = next;
  }
  return lines;
}

std::string Swapped(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  using namespace brenok;
  const std::string section = kSections[(data[0] >> 4) % std::size(kSections)];
  const std::string key = kKeys[(data[0] & 15) % std::size(kKeys)];
  const size_t value_size = data[1] % 16;
  if (size < 2 + value_size) return 0;
  // A value as the program stores it: no line end, no blank or quotation
  // mark at its ends.
  static constexpr char kValueChars[] = "ABCxyz019,./_-=[] ;#";
  std::string value;
  for (size_t i = 0; i < value_size; ++i) {
    value.push_back(kValueChars[data[2 + i] % (sizeof kValueChars - 1)]);
  }
  while (!value.empty() && value.back() == ' ') value.pop_back();
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  const std::string_view before(reinterpret_cast<const char*>(data) + 2 + value_size,
                                size - 2 - value_size);

  const std::string after = WithProfileValue(before, section, key, value);
  if (ProfileValue(after, section, key) != value) Fail("the key does not read back", before, after);
  if (ProfileValue(after, Swapped(section), Swapped(key)) != value) {
    Fail("the key does not read back in another letter case", before, after);
  }
  for (const char* other_section : kSections) {
    for (const char* other_key : kKeys) {
      if (Swapped(other_section) == Swapped(section) && Swapped(other_key) == Swapped(key))
        continue;
      if (ProfileValue(after, other_section, other_key) !=
          ProfileValue(before, other_section, other_key)) {
        Fail("another key changed", before, after);
      }
    }
  }

  // The lines before and after differ in one stretch only: one line
  // replaced, or one or two lines added.
  const std::vector<Line> old_lines = Lines(before);
  const std::vector<Line> new_lines = Lines(after);
  size_t prefix = 0;
  while (prefix < old_lines.size() && prefix < new_lines.size() &&
         old_lines[prefix].text == new_lines[prefix].text &&
         (old_lines[prefix].end == new_lines[prefix].end ||
          (prefix + 1 == old_lines.size() && !old_lines[prefix].end.ends_with('\n')))) {
    ++prefix;
  }
  size_t suffix = 0;
  while (suffix < old_lines.size() - prefix && suffix < new_lines.size() - prefix &&
         old_lines[old_lines.size() - 1 - suffix].text ==
             new_lines[new_lines.size() - 1 - suffix].text &&
         old_lines[old_lines.size() - 1 - suffix].end ==
             new_lines[new_lines.size() - 1 - suffix].end) {
    ++suffix;
  }
  const size_t removed = old_lines.size() - prefix - suffix;
  const size_t added = new_lines.size() - prefix - suffix;
  // (Rewriting a key with the value it has changes nothing.)
  if (!(removed == 1 && added == 1) && !(removed == 0 && added <= 2)) {
    Fail("other lines changed", before, after);
  }
  return 0;
}
