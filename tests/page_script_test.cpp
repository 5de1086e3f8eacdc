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

TEST(PageScript, FoldingBlockCallsInitJavaOnlyForJava) {
  const std::string c = PageBytes([](PageWriter& page) { WriteFoldingScript(page, false); });
  EXPECT_EQ(c, ReadGolden("folding_script.golden"));

  // The Java block is the same with one more statement, the last of init.
  std::string java = c;
  const std::string init_end = "    document.onmousedown = expandIE;\r\n  }\r\n";
  ASSERT_EQ(Count(c, init_end), 1u);
  java.insert(java.find(init_end) + init_end.size(), "  initJava();\r\n");
  EXPECT_EQ(PageBytes([](PageWriter& page) { WriteFoldingScript(page, true); }), java);
  EXPECT_EQ(Count(c, "function initJava() {"), 1u);  // defined for C as well
}

}  // namespace
}  // namespace brenok
