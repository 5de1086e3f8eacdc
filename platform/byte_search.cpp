#include "platform/byte_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brenok {
namespace byte_search_internal {

#if defined(__SSE2__)

namespace {

constexpr size_t npos = std::string_view::npos;

// The helpers below are inlined into each search whatever the compiler
// thinks of their size: a call per block, with its registers passed through
// memory (as the Windows calling convention passes vectors), would cost more
// than the search.
[[gnu::always_inline]] inline unsigned MaskOf(__m128i matches) {
  return static_cast<unsigned>(_mm_movemask_epi8(matches));
}

[[gnu::always_inline]] inline __m128i Load16(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The first of the `n` bytes at `data` (4 <= n < 16) that `match` takes,
// or npos, from two loads that overlap: the first half of the bytes and
// the last half, side by side in one register.
template <typename Match>
[[gnu::always_inline]] inline size_t FindInShort(const char* data, size_t n, Match match) {
  __m128i both;
  size_t half;
  if (n >= 8) {
    half = 8;
    both = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(data)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + n - 8)));
  } else {
    half = 4;
    int32_t first, last;
    std::memcpy(&first, data, 4);
    std::memcpy(&last, data + n - 4, 4);
    both = _mm_unpacklo_epi32(_mm_cvtsi32_si128(first), _mm_cvtsi32_si128(last));
  }
  const unsigned mask = MaskOf(match(both));
  const unsigned half_bits = (1u << half) - 1;
  if ((mask & half_bits) != 0) return static_cast<size_t>(std::countr_zero(mask & half_bits));
  const unsigned in_last = (mask >> half) & half_bits;
  if (in_last != 0) return n - half + static_cast<size_t>(std::countr_zero(in_last));
  return npos;
}

// The position of the first of the `n` bytes at `data`, at or after `from`
// (< n), that `match` takes: `match` compares a register of 16 bytes and gives 0xFF for each
// byte it takes, `match_one` tests one byte.
template <typename Match, typename MatchOne>
[[gnu::always_inline]] inline size_t FindFirst(const char* data, size_t n, size_t from, Match match,
                                               MatchOne match_one) {
  size_t i = from;
  if (n - i >= 16) {
    for (; i + 16 <= n; i += 16) {
      const unsigned mask = MaskOf(match(Load16(data + i)));
      if (mask != 0) return i + static_cast<size_t>(std::countr_zero(mask));
    }
    if (i == n) return npos;
    // The last bytes, as the 16 that end the text: the ones before `i` are
    // already known not to match.
    const unsigned mask = MaskOf(match(Load16(data + n - 16))) >> (16 - (n - i));
    return mask != 0 ? i + static_cast<size_t>(std::countr_zero(mask)) : npos;
  }
  if (n - i >= 4) {
    const size_t at = FindInShort(data + i, n - i, match);
    return at == npos ? npos : i + at;
  }
  for (; i < n; ++i) {
    if (match_one(data[i])) return i;
  }
  return npos;
}

// True when the bytes at `at` are those of `pattern` from its second byte to
// before its last (the two ends are already known to match).
bool InnerMatches(const char* at, std::string_view pattern) {
  for (size_t k = 1; k + 1 < pattern.size(); ++k) {
    if (at[k] != pattern[k]) return false;
  }
  return true;
}

}  // namespace

size_t FindByte(const char* data, size_t size, char c, size_t from) {
  const __m128i wanted = _mm_set1_epi8(c);
  return FindFirst(
      data, size, from, [wanted](__m128i block) { return _mm_cmpeq_epi8(block, wanted); },
      [c](char b) { return b == c; });
}

// FindAnyByte for sets of up to `kSize` bytes (more than four: the
// escaping of attributes): the set's first byte stands in for the missing
// ones.
template <size_t kSize>
size_t FindAnyOf(const char* data, size_t size, std::string_view set, size_t from) {
  char bytes[kSize];
  __m128i wanted[kSize];
  for (size_t k = 0; k < kSize; ++k) {
    bytes[k] = k < set.size() ? set[k] : set[0];
    wanted[k] = _mm_set1_epi8(bytes[k]);
  }
  return FindFirst(
      data, size, from,
      [&](__m128i block) {
        __m128i any = _mm_cmpeq_epi8(block, wanted[0]);
        for (size_t k = 1; k < kSize; ++k)
          any = _mm_or_si128(any, _mm_cmpeq_epi8(block, wanted[k]));
        return any;
      },
      [&](char x) {
        for (char b : bytes) {
          if (x == b) return true;
        }
        return false;
      });
}

size_t FindAnyByte(const char* data, size_t size, std::string_view set, size_t from) {
  if (set.size() <= 4) {
    // The common case, written out: four bytes to compare with, the first
    // repeated where the set is shorter.
    const char a = set[0];
    const char b = set.size() > 1 ? set[1] : a;
    const char c = set.size() > 2 ? set[2] : a;
    const char d = set.size() > 3 ? set[3] : a;
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c), vd = _mm_set1_epi8(d);
    return FindFirst(
        data, size, from,
        [=](__m128i block) {
          return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, va), _mm_cmpeq_epi8(block, vb)),
                              _mm_or_si128(_mm_cmpeq_epi8(block, vc), _mm_cmpeq_epi8(block, vd)));
        },
        [=](char x) { return x == a || x == b || x == c || x == d; });
  }
  if (set.size() <= 8) return FindAnyOf<8>(data, size, set, from);
  return std::string_view(data, size).find_first_of(set, from);
}

size_t FindNonAscii(const char* data, size_t size, size_t from) {
  // The high bit of each byte is what the mask of a block is made of.
  return FindFirst(
      data, size, from, [](__m128i block) { return block; },
      [](char x) { return static_cast<unsigned char>(x) >= 0x80; });
}

size_t FindBytes(const char* data, size_t n, std::string_view pattern, size_t from) {
  const size_t k = pattern.size();
  const size_t last = n - k;  // the last position a match can start at
  size_t i = from;
  // A block of 16 starting positions at a time: those whose first and last
  // bytes both match are compared in full.
  if (last - i >= 15) {
    const __m128i first_byte = _mm_set1_epi8(pattern[0]);
    const __m128i last_byte = _mm_set1_epi8(pattern[k - 1]);
    for (; i + 15 <= last; i += 16) {
      unsigned mask = MaskOf(_mm_and_si128(_mm_cmpeq_epi8(Load16(data + i), first_byte),
                                           _mm_cmpeq_epi8(Load16(data + i + k - 1), last_byte)));
      while (mask != 0) {
        const size_t at = i + static_cast<size_t>(std::countr_zero(mask));
        if (InnerMatches(data + at, pattern)) return at;
        mask &= mask - 1;
      }
    }
  }
  // Fewer than 16 starting positions left: their first bytes, one match
  // after the other.
  const std::string_view starts(data, last + 1);
  for (i = brenok::FindByte(starts, pattern[0], i); i != npos;
       i = brenok::FindByte(starts, pattern[0], i + 1)) {
    if (data[i + k - 1] == pattern[k - 1] && InnerMatches(data + i, pattern)) return i;
  }
  return npos;
}

size_t FindEitherBytes(const char* data, size_t n, std::string_view a, std::string_view b,
                       size_t from) {
  const size_t k = a.size();
  const size_t last = n - k;  // the last position a match can start at
  const auto matches_at = [&](size_t at) {
    return std::memcmp(data + at, a.data(), k) == 0 || std::memcmp(data + at, b.data(), k) == 0;
  };
  size_t i = from;
  if (last - i < 15) {
    // Fewer than 16 starting positions: one after the other.
    for (; i <= last; ++i) {
      if ((data[i] == a[0] || data[i] == b[0]) && matches_at(i)) return i;
    }
    return npos;
  }
  // As FindBytes: 16 starting positions at a time, those whose first and
  // last bytes match either pattern's compared in full.
  const __m128i a_first = _mm_set1_epi8(a[0]), a_last = _mm_set1_epi8(a[k - 1]);
  const __m128i b_first = _mm_set1_epi8(b[0]), b_last = _mm_set1_epi8(b[k - 1]);
  // The first candidates of the 16 positions from `at`, `skip` of them left
  // out (already looked at), or npos.
  const auto find_in_block = [&](size_t at, unsigned skip) {
    const __m128i firsts = Load16(data + at), lasts = Load16(data + at + k - 1);
    unsigned mask = MaskOf(_mm_or_si128(
        _mm_and_si128(_mm_cmpeq_epi8(firsts, a_first), _mm_cmpeq_epi8(lasts, a_last)),
        _mm_and_si128(_mm_cmpeq_epi8(firsts, b_first), _mm_cmpeq_epi8(lasts, b_last))));
    mask &= ~((1u << skip) - 1);
    for (; mask != 0; mask &= mask - 1) {
      const size_t candidate = at + static_cast<size_t>(std::countr_zero(mask));
      if (matches_at(candidate)) return candidate;
    }
    return npos;
  };
  for (; i + 15 <= last; i += 16) {
    if (const size_t found = find_in_block(i, 0); found != npos) return found;
  }
  if (i > last) return npos;
  // The last positions, as the 16 that end at `last`: the ones before `i`
  // are already looked at.
  return find_in_block(last - 15, static_cast<unsigned>(i - (last - 15)));
}

#else

// Other machines: the standard library's searches.
size_t FindByte(const char* data, size_t size, char c, size_t from) {
  return std::string_view(data, size).find(c, from);
}

size_t FindAnyByte(const char* data, size_t size, std::string_view set, size_t from) {
  return std::string_view(data, size).find_first_of(set, from);
}

size_t FindBytes(const char* data, size_t size, std::string_view pattern, size_t from) {
  return std::string_view(data, size).find(pattern, from);
}

size_t FindNonAscii(const char* data, size_t size, size_t from) {
  for (size_t i = from; i < size; ++i) {
    if (static_cast<unsigned char>(data[i]) >= 0x80) return i;
  }
  return std::string_view::npos;
}

size_t FindEitherBytes(const char* data, size_t size, std::string_view a, std::string_view b,
                       size_t from) {
  const std::string_view s(data, size);
  return std::min(s.find(a, from), s.find(b, from));
}

#endif

}  // namespace byte_search_internal
}  // namespace brenok
