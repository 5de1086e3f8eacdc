#include "project/cross_reference_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/feedback.h"
#include "report/cross_reference_lists.h"
#include "support/page_text.h"

namespace brenok {
namespace {

struct Source {
  std::string path;
  std::string text;
};

std::vector<SourceReferences> Gather(const std::vector<Source>& sources) {
  const std::unique_ptr<CodePage> code_page = CodePage::OpenOrDefault("UTF-8");
  NullFeedback feedback;
  Options options;
  std::vector<SourceReferences> references;
  for (const Source& source : sources) {
    references.push_back(GatherReferences(source.text, source.path.ends_with(".java"),
                                          IsImplementationFile(source.path), options, *code_page,
                                          feedback));
  }
  return references;
}

// Every page the references make: each file's links (by their key) and
// each list page's text.
std::map<std::string, std::string> Pages(const std::vector<SourceReferences>& references,
                                         const std::vector<Source>& sources) {
  std::vector<std::string> pages;
  std::vector<std::string> names;
  for (const Source& source : sources) {
    pages.push_back(source.path + ".htm");
    names.push_back(source.path);
  }
  const ProjectReferences project(references, pages, names);
  std::map<std::string, std::string> made;
  for (uint32_t i = 0; i < sources.size(); ++i) {
    made[pages[i]] = std::to_string(project.LinksOf(i)->Key());
  }
  project.WriteLists([&](const std::string& path, const std::function<void(PageWriter&)>& write) {
    made[path] = testing::PageText(write);
  });
  made["names"] = testing::PageText([&](PageWriter& page) { project.WriteNames(page); });
  return made;
}

// A line as a list of uses shows it: tabs expanded, leading blanks gone,
// cut at the list's limit; a line without uses has no text kept.
TEST(CrossReferenceRun, KeepsOfEachLineWhatTheLinksAndListsShow) {
  const std::string long_line = "\tuse(" + std::string(300, 'x') + ");\n";
  const std::vector<SourceReferences> references =
      Gather({{"a.c", "int use(int v)\n{\n\treturn v;\n}\n" + long_line}});
  const SourceReferences& a = references[0];
  ASSERT_EQ(a.line_sizes.size(), 5u);
  EXPECT_EQ(a.line_sizes[2], std::string("  return v;").size());  // the tab as two blanks
  ASSERT_EQ(a.facts.definitions.size(), 1u);
  EXPECT_EQ(a.name_columns[0], 4u);
  EXPECT_EQ(a.UseLine(4), ShownUseText("  use(" + std::string(300, 'x') + ");"));
  EXPECT_EQ(a.UseLine(4).size(), kCrossReferenceTextLimit);
  EXPECT_EQ(a.UseLine(2), "return v;");
  EXPECT_EQ(a.UseLine(3), "");
}

// Leaving out the uses of names no source defines changes no page: not a
// link, not a list, not a name of the search.
TEST(CrossReferenceRun, UsesOfUndefinedNamesLeaveEveryPageAsItWas) {
  const std::vector<Source> sources = {
      {"lib.h", "int shared(int v);\n#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"},
      {"lib.c", "int shared(int v) {\n  return local + MAX(v, other);\n}\n"},
      {"main.c",
       "static int init(void) { return undefined(); }\n"
       "int main(void) {\n  int n = shared(init()) + MAX(1, count);\n  return n;\n}\n"},
      {"App.java", "class App {\n  int size() { return list.size() + missing(); }\n}\n"},
  };
  std::vector<SourceReferences> references = Gather(sources);
  const std::map<std::string, std::string> before = Pages(references, sources);
  size_t uses_before = 0;
  for (const SourceReferences& r : references) uses_before += r.facts.uses.size();
  const std::unordered_set<std::string_view> defined = DefinedNames(references);
  for (SourceReferences& r : references) KeepDefinedNames(r, defined);
  size_t uses_after = 0;
  for (const SourceReferences& r : references) uses_after += r.facts.uses.size();
  EXPECT_LT(uses_after, uses_before);
  EXPECT_EQ(Pages(references, sources), before);
  // The file's lines without any use left keep no text.
  EXPECT_EQ(references[1].UseLine(1), "return local + MAX(v, other);");
  EXPECT_EQ(references[2].UseLine(3), "");
}

}  // namespace
}  // namespace brenok
