#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace brenok::testing {

TempDir::TempDir() {
  // A name of random letters, taken only when no folder has it yet.
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  std::uniform_int_distribution<int> letter(0, 25);
  for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
    std::string name = "brenok-test-";
    for (int i = 0; i < 8; ++i) name.push_back(static_cast<char>('a' + letter(random)));
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) path_ = (base / name).string();
  }
}

TempDir::~TempDir() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

namespace {

// Paths are UTF-8 on every system (on Windows a plain string would be read
// in the ANSI code page).
std::filesystem::path Utf8Path(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace brenok::testing
