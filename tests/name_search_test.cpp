/*
 * Pins the exact text of the name search: the script that carries the names and the block that a
 * project page gains when it is asked for. PageText runs a writing function and returns what it
 * wrote as a string to compare.
 */
#include "report/name_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/project_page.h"
#include "support/page_text.h"

namespace brenok {
namespace {

using testing::PageText;

TEST(NameSearch, NamesScriptKeepsEveryTextInsideItsString) {
  const std::vector<SearchName> names = {
      {"function", "acct_collect", "kernel/acct.c:587", "kernel/acct.c.htm#L587"},
      {"type", "Outer$Inner \xCE\xA9mega", "a\\b\"c'.java:1", "</script>\n\t\x01"},
      {"macro", "line\xE2\x80\xA8para\xE2\x80\xA9", "", ""},
  };
  EXPECT_EQ(PageText([&](PageWriter& p) { WriteNameSearchScript(names, p); }),
            "var brenokNames = [\n"
            "\"function\",\"acct_collect\",\"kernel/acct.c:587\",\"kernel/acct.c.htm#L587\",\n"
            "\"type\",\"Outer$Inner \xCE\xA9mega\",\"a\\\\b\\\"c'.java:1\","
            "\"\\u003c/script>\\u000a\\u0009\\u0001\",\n"
            "\"macro\",\"line\\u2028para\\u2029\",\"\",\"\",\n"
            "];\n");
}

TEST(NameSearch, ProjectPageHasTheSearchOnlyWhenAsked) {
  ProjectPage project;
  project.tree_name = "tree";
  const std::string without = PageText([&](PageWriter& p) { WriteProjectPageHtml(project, p); });
  EXPECT_EQ(without.find("brenok-search"), std::string::npos);
  project.name_search = "x'ref/names.js";
  const std::string with = PageText([&](PageWriter& p) { WriteProjectPageHtml(project, p); });
  const std::string block =
      PageText([&](PageWriter& p) { WriteNameSearchBlock("x'ref/names.js", p); });
  EXPECT_NE(block.find("<script src=\"x&#39;ref/names.js\"></script>"), std::string::npos);
  // The search comes first in the body; the rest of the page is as before.
  const size_t body = without.find("<body><pre>\n") + 12;
  // The offset 12 is the length of "<body><pre>\n". As the block comes from its own writer, this
  // line checks where it stands.
  EXPECT_EQ(with, without.substr(0, body) + block + without.substr(body));
}

}  // namespace
}  // namespace brenok
