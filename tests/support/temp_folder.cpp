/*
 * Makes a randomly named folder for a test and removes it afterwards, with helpers to read and
 * write whole files.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace brenok::testing {

TempFolder::TempFolder() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  // An existing folder makes create_directory return false, so another number is drawn; other
  // errors throw.
  do {
    path_ = base / ("brenok-test-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(path_));
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void PutFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace brenok::testing
