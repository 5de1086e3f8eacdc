/*
 * Checks the small string rules used on source text and file names: upper-casing, comma-separated
 * extension lists, matching a path against such a list, and cutting a declaration into type and
 * name. Most are tables of inputs with the exact result expected, odd input included.
 */
#include "analysis/text_rules.h"

#include <gtest/gtest.h>

namespace brenok {
namespace {

TEST(TextRules, UpperCaseKeepsEveryCharacterInPlace) {
  EXPECT_EQ(UpperCase("isUpperCase(x) ? a : b"), "ISUPPERCASE(X) ? A : B");
  // Lowering each code by 0x20 would turn ÷ into ×, and the usual capital of ß is two letters, so
  // both stay as they are.
  EXPECT_EQ(UpperCase("\xC3\xA9\xC3\xB7\xC3\x9F"), "\xC3\x89\xC3\xB7\xC3\x9F");  // é÷ß -> É÷ß
  EXPECT_EQ(UpperCase("\xEF\xBD\x83\xE3\x81\x82"), "\xEF\xBC\xA3\xE3\x81\x82");  // ｃあ -> Ｃあ
}

// Empty entries are kept, so joining restores the text exactly; only the empty text gives no entry
// at all.
TEST(TextRules, SplitsAndJoinsExtensionLists) {
  struct Case {
    const char* text;
    std::vector<std::string> entries;
  } cases[] = {
      {"", {}},
      {"C,CPP", {"C", "CPP"}},
      {"C,,CPP", {"C", "", "CPP"}},
      {"JAVA,", {"JAVA", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitAtCommas(c.text), c.entries) << c.text;
    if (!c.entries.empty()) {
      EXPECT_EQ(JoinWithCommas(c.entries), c.text);
    }
  }
}

// The entry is compared with the path's end without asking for a dot.
TEST(TextRules, RegisteredExtensionIsAnUpperCasedSuffix) {
  const std::vector<std::string> c_list{"C", "CPP"};
  struct Case {
    const char* path;
    std::vector<std::string> list;
    bool accepted;
  } cases[] = {
      {"/src/x.cpp", c_list, true},        // the path is upper-cased
      {"/docs/letter.doc", c_list, true},  // DOC ends in C
      {"/src/x.h", c_list, false},
      {"/src/x.cpp", {"cpp"}, false},        // a lower-case entry never matches
      {"/src/x.h", {"C", "", "CPP"}, true},  // an empty entry matches every path
      {"C", {"CPP"}, false},                 // an entry longer than the path
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasRegisteredExtension(c.path, c.list), c.accepted) << c.path;
}

// The blank at the cut belongs to neither part; of two blanks in a row, the first stays with the
// type.
TEST(TextRules, TypeAndNameAreCutAtTheLastBlank) {
  struct Case {
    const char* text;
    const char* type;
    const char* name;
  } cases[] = {
      {"int main", "int", "main"},
      {"static unsigned long  count", "static unsigned long ", "count"},  // kept untrimmed
      {"name", "", "name"},                                               // no blank: all name
      {" name", "", "name"},
      {"int ", "int", ""},
  };
  for (const Case& c : cases) {
    const TypeAndName parts = SplitTypeAndName(c.text);
    EXPECT_EQ(parts.type, c.type) << c.text;
    EXPECT_EQ(parts.name, c.name) << c.text;
  }
}

}  // namespace
}  // namespace brenok
