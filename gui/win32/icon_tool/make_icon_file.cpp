// Writes the program's icon file, 16, 32 and 48 pixels made from the drop
// window's picture: make_icon_file OUT.ico

#include <cstdio>
#include <string>

#include "app/icon_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.ico\n", argv[0]);
    return 2;
  }
  const std::string bytes = brenok::IconFileBytes(brenok::kIconSizes);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
