#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace brenok {
namespace {

TEST(CodePage, DecodesAndEncodesShiftJis) {
  auto sjis = CodePage::Open("CP932");
  ASSERT_NE(sjis, nullptr);
  // "あい" and the ASCII around it; 0x5C stays a backslash in code page 932.
  const std::string bytes = "a\x82\xA0\x82\xA2\\b";
  EXPECT_EQ(sjis->Decoded(bytes), "a\xE3\x81\x82\xE3\x81\x84\\b");
  EXPECT_EQ(sjis->Encoded("a\xE3\x81\x82\xE3\x81\x84\\b"), bytes);
}

// Shift_JIS trail bytes can be ASCII: "本" is 0x96 0x7B, the second byte
// being "{". Mixed lines must convert as wholes.
TEST(CodePage, ShiftJisTrailBytesInTheAsciiRange) {
  auto sjis = CodePage::Open("CP932");
  ASSERT_NE(sjis, nullptr);
  EXPECT_EQ(sjis->Decoded("{\x96\x7B}x"), "{\xE6\x9C\xAC}x");
  EXPECT_EQ(sjis->Encoded("a\xE6\x9C\xAC{\xE2\x94\x82"
                          "b"),
            "a\x96\x7B{\x84\xA0"
            "b");  // a本{│b
}

TEST(CodePage, WindowsNumberNamesTheSameCodePage) {
  auto by_number = CodePage::Open("932");
  ASSERT_NE(by_number, nullptr);
  EXPECT_EQ(by_number->Decoded("\x93\xFA"), "\xE6\x97\xA5");  // 日
}

TEST(CodePage, UndecodableBytesBecomeReplacementCharacters) {
  auto sjis = CodePage::Open("CP932");
  ASSERT_NE(sjis, nullptr);
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"x\x82", "x" + fffd},                            // lead byte cut by the end of the line
      {"\x82\xA0\x82", "\xE3\x81\x82" + fffd},          // a whole character, then a cut one
      {"\xA0z", fffd + "z"},                            // a byte that is no character
      {"\x80\xFD\xFE\xFF", fffd + fffd + fffd + fffd},  // nor are these
      {"\x98\x80", fffd + fffd},                        // a lead byte with no valid trail byte
  };
  for (const Case& c : cases) EXPECT_EQ(sjis->Decoded(c.bytes), c.text);

  auto utf8 = CodePage::Open("UTF-8");
  ASSERT_NE(utf8, nullptr);
  EXPECT_EQ(utf8->Decoded("ok\xFFok"), "ok" + fffd + "ok");
  EXPECT_EQ(utf8->Decoded("\xC3\xA9"), "\xC3\xA9");
}

TEST(CodePage, UnencodableCharactersBecomeQuestionMarks) {
  auto sjis = CodePage::Open("CP932");
  ASSERT_NE(sjis, nullptr);
  // U+1F600 has no Shift_JIS form; invalid UTF-8 is one "?" per bad byte.
  EXPECT_EQ(sjis->Encoded("a\xF0\x9F\x98\x80"
                          "b"),
            "a?b");
  EXPECT_EQ(sjis->Encoded("a\xFF"
                          "b"),
            "a?b");
  EXPECT_EQ(sjis->Encoded("\xE3\x81\x82\xE3"), "\x82\xA0?");
  // U+0080 and U+F8F0 stand for no Shift_JIS character.
  EXPECT_EQ(sjis->Encoded("\xC2\x80\xEF\xA3\xB0"), "??");
}

// Characters with two Unicode forms in Shift_JIS tables (JIS X 0208's and
// code page 932's) are written as the same bytes on every system, alone,
// among other characters in one piece, and beside an unencodable one; the
// bytes read back as code page 932's form. YEN SIGN and OVERLINE, which
// some tables write as the ASCII "\" and "~", have no form.
TEST(CodePage, Cp932WritesBothFormsOfItsCharactersAlike) {
  auto sjis = CodePage::Open("CP932");
  ASSERT_NE(sjis, nullptr);
  struct Case {
    const char* jis;    // the JIS X 0208 form
    const char* cp932;  // the code page 932 form
    const char* bytes;
  } cases[] = {
      {"\xE2\x80\x94", "\xE2\x80\x95", "\x81\x5C"},  // U+2014 EM DASH, U+2015
      {"\xE2\x80\x96", "\xE2\x88\xA5", "\x81\x61"},  // U+2016, U+2225
      {"\xE2\x88\x92", "\xEF\xBC\x8D", "\x81\x7C"},  // U+2212 MINUS SIGN, U+FF0D
      {"\xE3\x80\x9C", "\xEF\xBD\x9E", "\x81\x60"},  // U+301C WAVE DASH, U+FF5E
      {"\xC2\xA2", "\xEF\xBF\xA0", "\x81\x91"},      // U+00A2 CENT SIGN, U+FFE0
      {"\xC2\xA3", "\xEF\xBF\xA1", "\x81\x92"},      // U+00A3 POUND SIGN, U+FFE1
      {"\xC2\xAC", "\xEF\xBF\xA2", "\x81\xCA"},      // U+00AC NOT SIGN, U+FFE2
  };
  const std::string smile = "\xF0\x9F\x98\x80";  // no form in code page 932
  for (const Case& c : cases) {
    const std::string bytes = c.bytes;
    EXPECT_EQ(sjis->Encoded(c.jis), bytes) << c.jis;
    EXPECT_EQ(sjis->Encoded(c.cp932), bytes) << c.cp932;
    EXPECT_EQ(sjis->Encoded(std::string("\xE6\x97\xA5") + c.jis + "\xE6\x97\xA5"),
              "\x93\xFA" + bytes + "\x93\xFA")
        << c.jis;
    EXPECT_EQ(sjis->Encoded(c.jis + smile), bytes + "?") << c.jis;
    EXPECT_EQ(sjis->Decoded(bytes), c.cp932) << c.jis;
  }
  // The title of a link to a definition, as a page in code page 932 holds it.
  EXPECT_EQ(sjis->Encoded("void f(void) \xE2\x80\x94 f.c:587"), "void f(void) \x81\x5C f.c:587");
  EXPECT_EQ(sjis->Encoded("\xC2\xA5"
                          "1 \xE2\x80\xBE \xE6\x97\xA5\xC2\xA5"),
            "?1 ? \x93\xFA?");
}

TEST(CodePage, OnlyWellFormedTextOfAUtf8CodePageEncodesAsItself) {
  const auto utf8 = CodePage::Open("UTF-8");
  const auto sjis = CodePage::Open("CP932");
  ASSERT_NE(utf8, nullptr);
  ASSERT_NE(sjis, nullptr);
  EXPECT_TRUE(utf8->EncodesAsItself(""));
  EXPECT_TRUE(utf8->EncodesAsItself("a\xE3\x81\x82\xF0\x9F\x98\x80"));
  EXPECT_FALSE(utf8->EncodesAsItself("a\xFF"));
  EXPECT_FALSE(utf8->EncodesAsItself("\xE3\x81"));      // cut at the end
  EXPECT_FALSE(utf8->EncodesAsItself("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(sjis->EncodesAsItself("ascii"));
}

TEST(CodePage, UnknownNameGivesNullAndDefaultFallsBack) {
  CodePage::OpenFailure failure = CodePage::OpenFailure::kNotAsciiCompatible;
  EXPECT_EQ(CodePage::Open("NO-SUCH-CODE-PAGE", &failure), nullptr);
  EXPECT_EQ(failure, CodePage::OpenFailure::kUnknown);
  auto fallback = CodePage::OpenOrDefault("NO-SUCH-CODE-PAGE");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->Decoded("abc"), "abc");
}

// Sources are split into lines at the byte 0x0A and reports are written in
// pieces: a code page that writes ASCII otherwise than as itself does not
// open, and the default falls back to the system's.
TEST(CodePage, OnlyCodePagesThatWriteAsciiAsItselfOpen) {
  for (const char* name : {"UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "UTF-7", "IBM037"}) {
    CodePage::OpenFailure failure = CodePage::OpenFailure::kUnknown;
    EXPECT_EQ(CodePage::Open(name, &failure), nullptr) << name;
    EXPECT_EQ(failure, CodePage::OpenFailure::kNotAsciiCompatible) << name;
    auto fallback = CodePage::OpenOrDefault(name);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->name(), SystemCodePageName()) << name;
  }
  for (const char* name : {"UTF-8", "CP932", "ISO-8859-1", "CP1252", "EUC-JP"}) {
    EXPECT_NE(CodePage::Open(name), nullptr) << name;
  }
}

// "auto" writes in the system's code page and reads each source in the
// first of UTF-8 and CP932 that decodes all of it.
TEST(CodePage, AutomaticChoosesTheCodePageOfEachSource) {
  auto automatic = CodePage::Open("Auto");
  ASSERT_NE(automatic, nullptr);
  EXPECT_TRUE(automatic->automatic());
  EXPECT_EQ(automatic->name(), SystemCodePageName());
  struct Case {
    std::string bytes;
    std::string chosen;
  } cases[] = {
      {"int x;\n", "UTF-8"},
      {"// \xE6\x97\xA5\n", "UTF-8"},                // 日 in UTF-8
      {"// \x93\xFA\x96\x7B\n", "CP932"},            // 日本 in Shift_JIS
      {"// \x93\xFA\n// \xE6\x97\xA5\n", "CP932"},   // both: valid CP932 too
      {"// \x93\xFA \xFF\n", SystemCodePageName()},  // neither
  };
  for (const Case& c : cases) {
    EXPECT_EQ(automatic->SourceCodePage(c.bytes).name(), c.chosen) << c.bytes;
  }
  auto fixed = CodePage::Open("UTF-8");
  ASSERT_NE(fixed, nullptr);
  EXPECT_FALSE(fixed->automatic());
  EXPECT_EQ(&fixed->SourceCodePage("\x93\xFA"), fixed.get());
  EXPECT_TRUE(fixed->DecodesAsCp932("\x93\xFA\n"));
  EXPECT_FALSE(fixed->DecodesAsCp932("\x93\xFA\xFF\n"));
  EXPECT_FALSE(fixed->DecodesAsCp932("\x93\xFA\x93"));  // a lead byte cut by the end
  EXPECT_FALSE(fixed->DecodesAsCp932("a\x80\n"));       // no character in Shift_JIS
  EXPECT_TRUE(fixed->DecodesAsCp932(std::string(100000, 'x') + "\n\x93\xFA"));
}

// A named code page reads a source that is valid UTF-8 as UTF-8, and every
// other source in itself, without a CP932 guess.
TEST(CodePage, NamedCodePagesReadValidUtf8AsUtf8) {
  for (const char* name : {"CP932", "ISO-8859-1", "EUC-JP"}) {
    auto fixed = CodePage::Open(name);
    ASSERT_NE(fixed, nullptr) << name;
    EXPECT_EQ(fixed->SourceCodePage("// \xE6\x97\xA5\xE6\x9C\xAC\n").name(), "UTF-8") << name;
    EXPECT_EQ(fixed->SourceCodePage("// \xE6\x97\xA5").Decoded("// \xE6\x97\xA5"),
              "// \xE6\x97\xA5");
    EXPECT_EQ(&fixed->SourceCodePage("// \x93\xFA\x96\x7B\n"), fixed.get()) << name;
    EXPECT_EQ(&fixed->SourceCodePage("// \xE6\x97\n"), fixed.get()) << name;  // UTF-8 cut short
  }
}

}  // namespace
}  // namespace brenok
