#ifndef BRENOK_PLATFORM_PROFILE_FORMAT_H_
#define BRENOK_PLATFORM_PROFILE_FORMAT_H_

#include <string>
#include <string_view>

namespace brenok {

// The profile ("ini") format on the bytes of a whole file: "[Section]" lines
// open a section, "Key=Value" lines hold one value. Section and key names
// match without regard to ASCII letter case; blanks and tabs around names
// and values are ignored; any other line is kept and skipped. The first
// matching section and key count.

// The stored value of `key` in `section`, or "" when there is none.
std::string ProfileValue(std::string_view content, std::string_view section, std::string_view key);

// `content` with `key` in `section` set to `value`: the key's line replaced
// in place, or a line appended to the section, or the section appended at
// the end. Every other line stays byte for byte. New lines end like the
// file's first line (CR LF or LF), or in `new_line_end` when no line of the
// file has ended yet (an empty file).
std::string WithProfileValue(std::string_view content, std::string_view section,
                             std::string_view key, std::string_view value,
                             std::string_view new_line_end = "\n");

}  // namespace brenok

#endif  // BRENOK_PLATFORM_PROFILE_FORMAT_H_
