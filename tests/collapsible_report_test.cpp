#include "foldview/collapsible_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/analysis_helpers.h"

namespace brenok {
namespace {

using testing::AnalyseText;
using testing::RecordingFeedback;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string DataPath(const std::string& name) {
  return std::string(BRENOK_TEST_DATA_DIR) + "/foldview/" + name;
}

// Pages kept in memory under the paths "<folder>~ks<n>.htm"; a role can be
// made to fail its creation, and a sink to fail its writes.
class MemoryPlace final : public ReportPlace {
 public:
  struct Sink final : ByteSink {
    explicit Sink(std::string& bytes, bool fail) : bytes_(bytes), fail_(fail) {}
    bool Write(std::string_view bytes) override {
      if (fail_) return false;
      bytes_.append(bytes);
      return true;
    }
    std::string& bytes_;
    bool fail_;
  };

  explicit MemoryPlace(std::string folder = "/tmp/rep/") : folder_(std::move(folder)) {}

  Page CreatePage(std::string_view extension, PageRole role) override {
    roles.push_back(role);
    if (role == fail_role) return {};
    const std::string path =
        folder_ + "~ks" + std::to_string(roles.size()) + std::string(extension);
    order.push_back(path);
    return {path, std::make_unique<Sink>(pages[path], role == fail_writes)};
  }
  std::string FileNameOf(const std::string& path) const override {
    return path.substr(path.rfind('/') + 1);
  }
  void OpenReport(const std::string& path, int use_configured_browser) override {
    opened.push_back(path + "," + std::to_string(use_configured_browser));
  }

  std::optional<PageRole> fail_role;
  std::optional<PageRole> fail_writes;
  std::vector<PageRole> roles;
  std::vector<std::string> order;  // created page paths
  std::map<std::string, std::string> pages;
  std::vector<std::string> opened;

 private:
  std::string folder_;
};

void Write(const AnalysisResult& result, const std::string& source_path, const Options& options,
           MemoryPlace& place, RecordingFeedback& feedback, bool* ok = nullptr) {
  auto code_page = CodePage::Open("UTF-8");
  const bool written =
      WriteCollapsibleReport(result, source_path, options, place, *code_page, feedback);
  if (ok) *ok = written;
}

Options HtmlOptions(bool frame, bool sort, bool comment) {
  Options options;
  options.Out = OutputTarget::WWWX;
  options.Frame = frame;
  options.LSort = sort;
  options.Comment = comment;
  return options;
}

AnalysisResult AnalyseFixture(const std::string& name, const Options& options) {
  return AnalyseText(ReadFile(DataPath(name)), 0, options, "/src/" + name);
}

// Golden pages: the program's output from the fixtures, byte for byte.
TEST(CollapsibleReport, SinglePageMatchesGolden) {
  struct Case {
    std::string fixture;
    bool comment;
    std::string golden;
  };
  for (const Case& c : {Case{"nested.c", true, "nested_single.golden"},
                        Case{"Nested.java", false, "java_single.golden"}}) {
    const Options options = HtmlOptions(false, false, c.comment);
    MemoryPlace place;
    RecordingFeedback feedback;
    bool ok = false;
    Write(AnalyseFixture(c.fixture, options), "/src/" + c.fixture, options, place, feedback, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(place.order.size(), 1u);
    EXPECT_EQ(place.pages[place.order[0]], ReadFile(DataPath(c.golden))) << c.golden;
    EXPECT_EQ(place.opened, std::vector<std::string>{"/tmp/rep/~ks1.htm,0"});
  }
}

TEST(CollapsibleReport, PageSetMatchesGolden) {
  const Options options = HtmlOptions(true, true, false);
  MemoryPlace place;
  RecordingFeedback feedback;
  bool ok = false;
  Write(AnalyseFixture("nested.c", options), "/src/nested.c", options, place, feedback, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(place.roles,
            (std::vector<PageRole>{PageRole::kFrameset, PageRole::kIndex, PageRole::kSource}));
  ASSERT_EQ(place.order.size(), 3u);
  EXPECT_EQ(place.pages[place.order[0]], ReadFile(DataPath("nested_set_frameset.golden")));
  EXPECT_EQ(place.pages[place.order[1]], ReadFile(DataPath("nested_set_index.golden")));
  EXPECT_EQ(place.pages[place.order[2]], ReadFile(DataPath("nested_set_source.golden")));
  EXPECT_EQ(place.opened, std::vector<std::string>{"/tmp/rep/~ks1.htm,1"});
}

// The source blocks follow one another on one physical line, which the end
// of the page continues.
TEST(CollapsibleReport, EmptySourceIsOneEmptyBlockWithoutProgress) {
  for (bool frame : {false, true}) {
    const Options options = HtmlOptions(frame, false, false);
    MemoryPlace place;
    RecordingFeedback feedback;
    Write(AnalyseText("", 0, options), "/src/empty.c", options, place, feedback);
    const std::string& page = place.pages[place.order.back()];
    const std::string tail = frame ? "【ソース】\r\n<DIV></DIV><br>\r\n"
                                   : "【ソース】\r\n<DIV></DIV></pre></body>\r\n</html>\r\n";
    EXPECT_NE(page.find(tail), std::string::npos) << frame;
    EXPECT_TRUE(feedback.bands.empty());
    if (!frame) {
      EXPECT_NE(page.find("【関数一覧】\r\n<br>\r\n"), std::string::npos);
    }
  }
}

TEST(CollapsibleReport, DrawsBlueProgressPerLine) {
  const Options options = HtmlOptions(false, false, false);
  MemoryPlace place;
  RecordingFeedback feedback;
  Write(AnalyseText("a;\nb;\n", 0, options), "/src/two.c", options, place, feedback);
  ASSERT_EQ(feedback.bands.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(feedback.bands[i].colour, kBandBlue);
    EXPECT_DOUBLE_EQ(feedback.bands[i].fraction, i / 2.0);
  }
  EXPECT_GE(feedback.events, 5);  // twice at the start, once per block
}

// Outside text is escaped; a link's target is escaped for its quoted
// attribute exactly as the analysis escapes the anchor's name.
TEST(CollapsibleReport, EscapesOutsideTextAndLinksReachTheirAnchors) {
  for (bool frame : {false, true}) {
    const Options options = HtmlOptions(frame, false, false);
    MemoryPlace place("/tmp/a&b'c/");
    RecordingFeedback feedback;
    Write(AnalyseFixture("operators.cpp", options), "/src/x&y<z>.cpp", options, place, feedback);
    const std::string& source = place.pages[place.order.back()];
    const std::string& index = place.pages[place.order[frame ? 1 : 0]];
    const std::string tail = frame ? "' target='main'>" : "' >";
    const std::string file = frame ? "~ks3.htm" : "~ks1.htm";

    EXPECT_NE(index.find("/src/x&amp;y&lt;z&gt;.cpp<br><br>"), std::string::npos);
    EXPECT_NE(index.find("<a href='" + file + "#1operator&lt;" + tail +
                         "bool              operator&lt;</a>\r\n"),
              std::string::npos);
    EXPECT_NE(index.find("<a href='" + file + "#2values" + tail +
                         "std::vector&lt;int&gt;  values</a>\r\n"),
              std::string::npos);
    EXPECT_NE(source.find("<a name='1operator&lt;'></a>"), std::string::npos);
    EXPECT_NE(source.find("<a name='2values'></a>"), std::string::npos);
    if (frame) {
      const std::string& frameset = place.pages[place.order[0]];
      EXPECT_NE(frameset.find("<FRAME SRC=\"/tmp/a&amp;b&#39;c/~ks2.htm\" NAME=\"menu\""),
                std::string::npos);
      EXPECT_NE(frameset.find("<FRAME SRC=\"/tmp/a&amp;b&#39;c/~ks3.htm\" NAME=\"main\">"),
                std::string::npos);
    }
  }
}

TEST(CollapsibleReport, MissingOrFailingPagesFailTheReportButNotTheOthers) {
  const Options options = HtmlOptions(true, false, false);
  const AnalysisResult result = AnalyseFixture("nested.c", options);
  {
    MemoryPlace place;
    place.fail_role = PageRole::kIndex;
    RecordingFeedback feedback;
    bool ok = true;
    Write(result, "/src/nested.c", options, place, feedback, &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(place.order.size(), 2u);  // frameset and source
    EXPECT_NE(place.pages[place.order[0]].find("<FRAME SRC=\"\" NAME=\"menu\""), std::string::npos);
    EXPECT_NE(place.pages[place.order[1]].find("</pre></body>\r\n</html>\r\n"), std::string::npos);
    EXPECT_EQ(place.opened, std::vector<std::string>{"/tmp/rep/~ks1.htm,1"});
  }
  {
    MemoryPlace place;
    place.fail_writes = PageRole::kReport;
    RecordingFeedback feedback;
    bool ok = true;
    Write(result, "/src/nested.c", HtmlOptions(false, false, false), place, feedback, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(place.opened.size(), 1u);
  }
}

}  // namespace
}  // namespace brenok
