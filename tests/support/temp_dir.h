#ifndef BRENOK_TESTS_SUPPORT_TEMP_DIR_H_
#define BRENOK_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>

namespace brenok::testing {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The bytes of the file at `path`; "" when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes `bytes` to the file at `path`, replacing it.
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_TEMP_DIR_H_
