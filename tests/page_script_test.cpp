#include "foldview/page_script.h"

#include <gtest/gtest.h>

#include <string>

#include "support/golden_file.h"

namespace brenok {
namespace {

std::string GoldenPath(const std::string& name) { return "foldview/" + name; }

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
  testing::ExpectGolden(GoldenPath("style_script_depth2.golden"),
                        PageBytes([](PageWriter& page) { WriteStyleScript(page, 2); }));

  const std::string deep = PageBytes([](PageWriter& page) { WriteStyleScript(page, 5); });
  for (int k = 2; k <= 7; ++k) {
    EXPECT_EQ(Count(deep, "\"DIV.ex" + std::to_string(k) + "  {"), 2u) << k;
  }
  EXPECT_EQ(Count(deep, "DIV.ex8"), 0u);
}

TEST(PageScript, FoldingBlockDiffersForJavaInOneFlag) {
  const std::string c = PageBytes([](PageWriter& page) { WriteFoldingScript(page, false); });
  testing::ExpectGolden(GoldenPath("folding_script.golden"), c);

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
