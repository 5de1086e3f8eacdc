#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/code_page.h"

namespace brenok {
namespace {

// The system's code page comes from the locale variables, LC_ALL first.
TEST(CodePage, SystemCodePageFollowsTheLocale) {
  struct Saved {
    std::string name;
    bool set;
    std::string value;
  };
  Saved saved[3] = {{"LC_ALL", false, ""}, {"LC_CTYPE", false, ""}, {"LANG", false, ""}};
  for (Saved& s : saved) {
    if (const char* v = getenv(s.name.c_str())) {
      s.set = true;
      s.value = v;
    }
    unsetenv(s.name.c_str());
  }
  EXPECT_EQ(SystemCodePageName(), "UTF-8");
  setenv("LANG", "C", 1);
  EXPECT_EQ(SystemCodePageName(), "UTF-8");
  setenv("LANG", "ja_JP.SJIS", 1);  // installed or not, the name tells
  EXPECT_EQ(SystemCodePageName(), "SJIS");
  // However the name spells UTF-8, installed or not, it is "UTF-8".
  for (const char* name : {"ja_JP.UTF-8", "ja_JP.utf8", "xx_YY.Utf-8@mod", "de_DE.UTF8"}) {
    setenv("LANG", name, 1);
    EXPECT_EQ(SystemCodePageName(), "UTF-8") << name;
  }
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(SystemCodePageName(), "UTF-8");
  for (const Saved& s : saved) {
    if (s.set) {
      setenv(s.name.c_str(), s.value.c_str(), 1);
    } else {
      unsetenv(s.name.c_str());
    }
  }
}

}  // namespace
}  // namespace brenok
