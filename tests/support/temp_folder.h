#ifndef BRENOK_TESTS_SUPPORT_TEMP_FOLDER_H_
#define BRENOK_TESTS_SUPPORT_TEMP_FOLDER_H_

#include <filesystem>
#include <string>

namespace brenok::testing {

// A new, empty folder under the system's temporary folder, removed with
// everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` in the folder, as text.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The bytes of the file at `path`; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);
// Writes `bytes` as the whole file at `path`, making its folder.
void PutFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_TEMP_FOLDER_H_
