#ifndef BRENOK_PLATFORM_BYTE_SEARCH_H_
#define BRENOK_PLATFORM_BYTE_SEARCH_H_

#include <cstddef>
#include <string_view>

namespace brenok {

// Searches of bytes in text, for the analysis's searches that look at every
// line: they give the same answers as std::string_view's, and look at 16
// bytes at a time on x86-64 (whose baseline has SSE2) on every system. Some
// systems' C library searches one byte at a time, and std::string_view::find
// goes through it. The searches that can have no answer (nothing to search,
// a pattern longer than the text) end here, before any call.

namespace byte_search_internal {
// The searches themselves, on the `size` bytes at `data` (a pointer and a
// size, which every calling convention passes in registers). REQUIRES:
// from < size; for FindBytes also 2 <= pattern.size() <= size - from.
size_t FindByte(const char* data, size_t size, char c, size_t from);
size_t FindAnyByte(const char* data, size_t size, std::string_view set, size_t from);
size_t FindBytes(const char* data, size_t size, std::string_view pattern, size_t from);
size_t FindNonAscii(const char* data, size_t size, size_t from);
// REQUIRES: 2 <= a.size() == b.size() <= size - from.
size_t FindEitherBytes(const char* data, size_t size, std::string_view a, std::string_view b,
                       size_t from);
}  // namespace byte_search_internal

// The position of the first byte `c` of `s` at or after `from`, or npos.
inline size_t FindByte(std::string_view s, char c, size_t from = 0) {
  if (from >= s.size()) return std::string_view::npos;
  return byte_search_internal::FindByte(s.data(), s.size(), c, from);
}

// The position of the first byte of `s` at or after `from` that is one of
// the bytes of `set`, or npos: as std::string_view::find_first_of. Sets of
// up to eight bytes are searched 16 bytes at a time.
inline size_t FindAnyByte(std::string_view s, std::string_view set, size_t from = 0) {
  if (from >= s.size() || set.empty()) return std::string_view::npos;
  return byte_search_internal::FindAnyByte(s.data(), s.size(), set, from);
}

// The position of the first occurrence of `pattern` in `s` that starts at or
// after `from`, or npos. An empty pattern is found at `from` when
// from <= s.size().
inline size_t FindBytes(std::string_view s, std::string_view pattern, size_t from = 0) {
  if (from > s.size() || pattern.size() > s.size() - from) return std::string_view::npos;
  if (pattern.size() <= 1) return pattern.empty() ? from : FindByte(s, pattern[0], from);
  return byte_search_internal::FindBytes(s.data(), s.size(), pattern, from);
}

// The position of the first occurrence of `a` or of `b` in `s` that starts
// at or after `from`, or npos: the lesser of FindBytes(s, a, from) and
// FindBytes(s, b, from), in one look at the text. REQUIRES: `a` and `b` of
// one size, at least 2 bytes.
inline size_t FindEitherBytes(std::string_view s, std::string_view a, std::string_view b,
                              size_t from = 0) {
  if (from > s.size() || a.size() > s.size() - from) return std::string_view::npos;
  return byte_search_internal::FindEitherBytes(s.data(), s.size(), a, b, from);
}

// The position of the first byte of `s` at or after `from` that is not
// ASCII (0x80 or above), or npos.
inline size_t FindNonAscii(std::string_view s, size_t from = 0) {
  if (from >= s.size()) return std::string_view::npos;
  return byte_search_internal::FindNonAscii(s.data(), s.size(), from);
}

}  // namespace brenok

#endif  // BRENOK_PLATFORM_BYTE_SEARCH_H_
