#include "foldview/page_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace brenok {
namespace {

std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(BRENOK_TEST_DATA_DIR) + "/foldview/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

template <typename Write>
std::string PageBytes(Write write) {
  auto code_page = CodePage::Open("UTF-8");
  StringSink sink;
  PageWriter page(sink, *code_page);
  write(page);
  page.Finish();
  return sink.text();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PageScript, StyleBlockHasOneRulePerLevelInEachBranch) {
  EXPECT_EQ(PageBytes([](PageWriter& page) { WriteStyleScript(page, 2); }),
            ReadGolden("style_script_depth2.golden"));

  const std::string deep = PageBytes([](PageWriter& page) { WriteStyleScript(page, 5); });
  for (int k = 2; k <= 7; ++k) {
    EXPECT_EQ(Count(deep, "\"DIV.ex" + std::to_string(k) + "  {"), 2u) << k;
  }
  EXPECT_EQ(Count(deep, "DIV.ex8"), 0u);
}

TEST(PageScript, FoldingBlockDiffersForJavaInOneFlag) {
  const std::string c = PageBytes([](PageWriter& page) { WriteFoldingScript(page, false); });
  EXPECT_EQ(c, ReadGolden("folding_script.golden"));

  // The Java block is the same but for the flag that makes init (and close
  // all) open the first block's direct children.
  std::string java = c;
  const std::string flag = "var isJava = false;\r\n";
  ASSERT_EQ(Count(c, flag), 1u);
  java.replace(java.find(flag), flag.size(), "var isJava = true;\r\n");
  EXPECT_EQ(PageBytes([](PageWriter& page) { WriteFoldingScript(page, true); }), java);
  EXPECT_EQ(Count(c, "function initJava() {"), 1u);  // defined for C as well
  EXPECT_EQ(Count(c, "    initJava();\r\n"), 2u);    // at load and on close all
}

}  // namespace
}  // namespace brenok
