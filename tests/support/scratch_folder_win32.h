#ifndef BRENOK_TESTS_SUPPORT_SCRATCH_FOLDER_WIN32_H_
#define BRENOK_TESTS_SUPPORT_SCRATCH_FOLDER_WIN32_H_

#include <string>

namespace brenok::testing {

// A new, empty folder under the system's temporary folder, removed with
// everything in it at destruction. Paths are UTF-8 with "\" separators, as
// the Windows services give them (support/temp_dir.h reads and writes the
// files).
class ScratchFolder {
 public:
  // `name_part` goes into the folder's name (blanks and Japanese included).
  explicit ScratchFolder(const std::string& name_part = "brenok");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder, without a trailing "\".
  const std::string& path() const { return path_; }
  // `name` inside the folder.
  std::string Child(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_SCRATCH_FOLDER_WIN32_H_
