// Golden files of the text, clipboard and all-open HTML reports: small
// fixtures analysed and written, compared byte for byte with the files in
// tests/data/reports/expected (UTF-8, CR LF). Run with BRENOK_UPDATE_GOLDEN=1
// to rewrite them after a deliberate change, then review the difference.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/analyser.h"
#include "report/all_open_report.h"
#include "report/text_report.h"
#include "support/analysis_helpers.h"
#include "support/golden_file.h"
#include "support/memory_report_place.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

const std::string kDataDir = "reports/";

// Compares `actual` with the golden file `name`, or rewrites it.
void ExpectGolden(const std::string& name, const std::string& actual) {
  testing::ExpectGolden(kDataDir + "expected/" + name, actual);
}

enum class Form { kText, kClip, kAllOpen };

struct GoldenCase {
  std::string name;     // golden file stem
  std::string fixture;  // file under tests/data/reports
  Form form;
  bool frame = false;
  bool sort = false;
  bool comment = false;
};

TEST(ReportGolden, EveryFormMatchesItsGoldenFiles) {
  const std::vector<GoldenCase> cases = {
      {"nesting.text", "nesting.c", Form::kText},
      {"nesting.clip", "nesting.c", Form::kClip},
      {"nesting.www", "nesting.c", Form::kAllOpen},
      {"nesting.www-frame", "nesting.c", Form::kAllOpen, true},
      {"sorting.text-sort", "sorting.cpp", Form::kText, false, true},
      {"sorting.www-sort", "sorting.cpp", Form::kAllOpen, false, true},
      {"sorting.www-frame-sort", "sorting.cpp", Form::kAllOpen, true, true},
      {"comments.text", "comments.c", Form::kText, false, false, true},
      {"comments.www-comment", "comments.c", Form::kAllOpen, false, false, true},
      {"Hello.text", "Hello.java", Form::kText},
      {"Hello.www", "Hello.java", Form::kAllOpen},
      {"empty.text", "empty.c", Form::kText},
      {"empty.clip", "empty.c", Form::kClip},
      {"empty.www", "empty.c", Form::kAllOpen},
      {"empty.www-frame", "empty.c", Form::kAllOpen, true},
  };
  auto code_page = CodePage::Open("UTF-8");
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Options options;
    options.Frame = c.frame;
    options.LSort = c.sort;
    options.Comment = c.comment;
    // The path as the intake hands it over; a Java path makes a Java analysis.
    const std::string source_path = "/src/" + c.fixture;
    const bool plain = c.form != Form::kAllOpen;
    const AnalysisResult result = testing::AnalyseText(testing::ReadTestData(kDataDir + c.fixture),
                                                       plain, options, source_path);
    testing::MemoryReportPlace place;
    testing::RecordingFeedback feedback;  // fails the test on a skipped step
    switch (c.form) {
      case Form::kText:
        ASSERT_TRUE(WriteTextReport(result, source_path, options, place, *code_page, feedback));
        ASSERT_EQ(place.pages.size(), 1u);
        ExpectGolden(c.name + ".txt", place.pages[0]->bytes);
        break;
      case Form::kClip:
        ExpectGolden(c.name + ".txt", ClipboardReportText(result, source_path, options, feedback));
        break;
      case Form::kAllOpen:
        ASSERT_TRUE(WriteAllOpenReport(result, source_path, options, place, *code_page, feedback));
        if (c.frame) {
          ASSERT_EQ(place.pages.size(), 3u);
          ExpectGolden(c.name + ".frameset.htm", place.pages[0]->bytes);
          ExpectGolden(c.name + ".index.htm", place.pages[1]->bytes);
          ExpectGolden(c.name + ".source.htm", place.pages[2]->bytes);
        } else {
          ASSERT_EQ(place.pages.size(), 1u);
          ExpectGolden(c.name + ".htm", place.pages[0]->bytes);
        }
        break;
    }
  }
}

}  // namespace
}  // namespace brenok
