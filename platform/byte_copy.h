#ifndef BRENOK_PLATFORM_BYTE_COPY_H_
#define BRENOK_PLATFORM_BYTE_COPY_H_

#include <cstddef>
#include <cstring>

namespace brenok {

// Copies `n` bytes from `from` to `to` (which do not overlap). The pieces of
// report lines that the writers copy are mostly a few dozen bytes: those up
// to 256 bytes are copied here, in moves of 16, 8 or 4 bytes of fixed size
// that the compiler writes out, instead of in a call of the C library's
// copy, which costs more than such a copy on some systems. Longer ones are
// the library's.
inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n >= 16) {
    if (n > 256) {
      std::memcpy(to, from, n);
      return;
    }
    // Blocks of 16, and a last one that ends where the bytes end.
    for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

}  // namespace brenok

#endif  // BRENOK_PLATFORM_BYTE_COPY_H_
