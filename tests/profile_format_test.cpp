#include "platform/profile_format.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

TEST(ProfileValue, ReadsLikeTheProfileFunctions) {
  const std::string file =
      "garbage line without equals\r\n"
      "=value without key\r\n"
      "[Option]\r\n"
      "  Tab  =  4  \r\n"
      "IEPath=/usr/bin/firefox --new-window\r\n"
      "Empty=\r\n"
      "Eq=a=b\r\n"
      "Quoted=\"C:\\Program Files\\x.exe\"\r\n"
      "Single='a'\r\n"
      "Half=\"a\r\n"
      "[ extension ]\r\n"
      "c=C,CPP\r\n"
      "[Option]\r\n"
      "Tab=1\r\n"
      "Late=x\r\n"
      "[Broken\r\n"
      "Broken=1\n"
      "[Last]\n"
      "Key=no line end";
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Option", "Tab", "4"},  // blanks around names and values ignored, first section wins
      {"OPTION", "tab", "4"},  // names without regard to case
      {"Option", "IEPath", "/usr/bin/firefox --new-window"},
      {"Option", "Empty", ""},
      {"Option", "Eq", "a=b"},
      {"Option", "Quoted", "C:\\Program Files\\x.exe"},  // enclosing quotation marks dropped
      {"Option", "Single", "a"},
      {"Option", "Half", "\"a"},
      {"Extension", "C", "C,CPP"},
      {"Option", "Late", ""},  // a second section of the same name is not read
      {"Option", "Missing", ""},
      {"Nowhere", "Tab", ""},
      {"Last", "Key", "no line end"},
      {"Broken", "Broken", ""},  // "[Broken" opens no section
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProfileValue(file, c.section, c.key), c.expected) << c.section << "/" << c.key;
  }
  EXPECT_EQ(ProfileValue("", "Option", "Tab"), "");
}

TEST(WithProfileValue, ChangesOnlyTheKeysLine) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      // Replaced in place, other lines byte for byte (garbage, comments, blanks).
      {"; note\r\n[Option]\r\nTab=2\r\n junk \r\nOut=WWW\r\n", "option", "TAB", "4",
       "; note\r\n[Option]\r\nTAB=4\r\n junk \r\nOut=WWW\r\n"},
      // Appended after the section's last line, before the blank lines that end it.
      {"[Option]\nTab=2\n\n[Location]\nLeft=0\n", "Option", "Out", "CLIP",
       "[Option]\nTab=2\nOut=CLIP\n\n[Location]\nLeft=0\n"},
      // A new section at the end, in the file's line-end style.
      {"[Option]\r\nTab=2\r\n", "Location", "Left", "15",
       "[Option]\r\nTab=2\r\n[Location]\r\nLeft=15\r\n"},
      {"[Option]\nTab=2", "Option", "Ifdef", "", "[Option]\nTab=2\nIfdef=\n"},
      {"", "Extension", "C", "C,CPP", "[Extension]\nC=C,CPP\n"},
      {"no section line", "Extension", "C", "C", "no section line\n[Extension]\nC=C\n"},
      // A last line ending in a lone CR gets its LF, never a second CR.
      {"[Option]\r\nOut=WWWX\r", "Option", "Tab", "4", "[Option]\r\nOut=WWWX\r\nTab=4\r\n"},
      {"[Option]\nOut=WWWX\r", "Location", "Left", "0",
       "[Option]\nOut=WWWX\r\n[Location]\nLeft=0\n"},
      {"[Option]\r\nOut=WWWX\r", "Option", "Out", "WWW", "[Option]\r\nOut=WWW\r"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithProfileValue(c.before, c.section, c.key, c.value), c.after) << c.before;
  }
  // The system's line end serves only until the file has one of its own.
  EXPECT_EQ(WithProfileValue("", "Extension", "C", "C,CPP", "\r\n"), "[Extension]\r\nC=C,CPP\r\n");
  EXPECT_EQ(WithProfileValue("no section line", "A", "k", "1", "\r\n"),
            "no section line\r\n[A]\r\nk=1\r\n");
  EXPECT_EQ(WithProfileValue("[A]\nk=1\n", "A", "j", "2", "\r\n"), "[A]\nk=1\nj=2\n");
}

// Whatever the file's line ends, a write keeps every value as it was.
TEST(WithProfileValue, OtherValuesSurviveAnyLineEnd) {
  for (const char* before : {"[Option]\r\nOut=WWWX\r", "[Option]\nOut=WWWX\r", "[Option]\rOut=WWWX",
                             "[Option]\r\nOut=WWWX", "[Option]\nOut=WWWX\n\r"}) {
    std::string after = WithProfileValue(before, "Option", "Tab", "4");
    after = WithProfileValue(after, "Location", "Left", "15");
    EXPECT_EQ(ProfileValue(after, "Option", "Out"), ProfileValue(before, "Option", "Out"))
        << before;
    EXPECT_EQ(ProfileValue(after, "Option", "Tab"), "4") << before;
    EXPECT_EQ(ProfileValue(after, "Location", "Left"), "15") << before;
  }
}

}  // namespace
}  // namespace brenok
