#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/byte_search.h"

namespace brenok {
namespace {

// The well-formed sequences by their lead byte: the length, the range of
// the second byte (narrower after E0, ED, F0 and F4, which rules out
// over-long forms, surrogates and values above U+10FFFF) and the bits the
// lead byte gives. Every later byte is 80..BF.
struct LeadRule {
  uint8_t length;
  uint8_t second_low;
  uint8_t second_high;
  uint8_t lead_bits;
};

constexpr LeadRule ComputeRule(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF, 0x1F};
  if (lead == 0xE0) return {3, 0xA0, 0xBF, 0x0F};
  if (lead == 0xED) return {3, 0x80, 0x9F, 0x0F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF, 0x0F};
  if (lead == 0xF0) return {4, 0x90, 0xBF, 0x07};
  if (lead == 0xF4) return {4, 0x80, 0x8F, 0x07};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF, 0x07};
  return {1, 0, 0, 0};  // 80..C1 and F5..FF start no sequence
}

// The rules of all lead bytes, looked up once per character.
constexpr std::array<LeadRule, 256> kLeadRules = [] {
  std::array<LeadRule, 256> rules{};
  for (int lead = 0; lead < 256; ++lead) rules[lead] = ComputeRule(static_cast<uint8_t>(lead));
  return rules;
}();

LeadRule RuleFor(uint8_t lead) { return kLeadRules[lead]; }

}  // namespace

Utf8Character ReadUtf8(std::string_view s, size_t pos) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  const LeadRule rule = RuleFor(lead);
  // ASCII has already returned, so a length of 1 can only mean a byte that cannot lead.
  if (rule.length == 1) return {kReplacementCodePoint, 1, false};
  char32_t code_point = lead & rule.lead_bits;
  for (size_t k = 1; k < rule.length; ++k) {
    const size_t at = pos + k;
    const uint8_t low = k == 1 ? rule.second_low : 0x80;
    const uint8_t high = k == 1 ? rule.second_high : 0xBF;
    if (at >= s.size() || byte(at) < low || byte(at) > high) {
      // `k` counts the bytes accepted so far. The offending byte is not taken and is read next as
      // a possible lead: F0 9F 41 gives length 2 and leaves "A".
      return {kReplacementCodePoint, k, false};
    }
    // E3 81 82 goes 03, C1, 3042: six more bits with each later byte.
    code_point = (code_point << 6) | (byte(at) & 0x3F);
  }
  return {code_point, rule.length, true};
}

size_t SkipAscii(std::string_view s, size_t pos) {
  const size_t other = FindNonAscii(s, pos);
  return other == std::string_view::npos ? std::max(pos, s.size()) : other;
}

bool IsValidUtf8(std::string_view s) {
  // ReadUtf8's rule, checked without making the code points: a page of
  // report lines holds a non-ASCII tree character every few bytes.
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const auto continues = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
  for (size_t pos = SkipAscii(s, 0); pos < s.size(); pos = SkipAscii(s, pos)) {
    // Each well-formed character that follows without ASCII between.
    while (pos < s.size() && byte(pos) >= 0x80) {
      const LeadRule rule = RuleFor(byte(pos));
      if (rule.length == 1 || rule.length > s.size() - pos) return false;
      if (byte(pos + 1) < rule.second_low || byte(pos + 1) > rule.second_high) return false;
      if (rule.length >= 3 && !continues(pos + 2)) return false;
      if (rule.length == 4 && !continues(pos + 3)) return false;
      pos += rule.length;
    }
  }
  return true;
}

size_t AppendValidUtf8(std::string_view s, std::string_view stand_in, std::string& out) {
  size_t broken = 0;
  size_t run = 0;  // start of the well-formed run not yet appended
  for (size_t pos = SkipAscii(s, 0); pos < s.size(); pos = SkipAscii(s, pos)) {
    const Utf8Character c = ReadUtf8(s, pos);
    if (!c.valid) {
      // The run is copied in one piece up to the broken character; a run of no bytes appends
      // nothing.
      out.append(s, run, pos - run);
      out.append(stand_in);
      broken += c.length;
      run = pos + c.length;
    }
    pos += c.length;
  }
  // After a broken character at the very end, `run` equals s.size(), which append still accepts.
  out.append(s, run, s.size() - run);
  return broken;
}

// The lead byte takes the topmost bits and each later byte six more: 20AC becomes E2 82 AC. The
// value is not checked here.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace brenok
