#include "analysis/source_language.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

// Both the intake and the tree walk take a file by this test, and the
// analysis chooses its language by the same lists.
TEST(SourceLanguage, EndingsChooseWhetherAndAsWhatAFileIsTaken) {
  Options options;
  options.C = {"C", "H"};
  options.JAVA = {"JAVA", "H"};  // an ending in both lists makes Java
  struct Case {
    const char* path;
    bool taken;
    const char* language;
  } cases[] = {
      {"/src/a.c", true, kLanguageC},
      {"/src/B.Java", true, kLanguageJava},
      {"/src/both.h", true, kLanguageJava},
      {"/src/notes.txt", false, kLanguageC},  // neither list: C, were it analysed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRegisteredSource(c.path, options), c.taken) << c.path;
    EXPECT_EQ(LanguageOf(c.path, options), c.language) << c.path;
  }
}

}  // namespace
}  // namespace brenok
