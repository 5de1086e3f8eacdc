// A coverage-guided fuzzer for the whole path from bytes to every report
// form: any input must give reports without a crash, a leak or undefined
// behaviour, no outside text may escape into an HTML page's markup, and a
// report written as its lines are made is the report held whole, and
// every report line is well-formed UTF-8.
// Built with clang when BRENOK_FUZZ is on (scripts/fuzz builds and runs it).
//
// The input: a byte of flags (form, comment colouring, frames, sorting,
// language, a small report size limit, page creation failing by an
// exception, the precise analysis), the tab width (0 to 99), the code
// page, the failure injection (which page cannot be created, which page's
// writes fail; the limit), the lengths of
// the #ifdef symbol and of the source's name, those two texts, and then the
// source file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analysis/analyser.h"
#include "foldview/collapsible_report.h"
#include "fuzz/html_check.h"
#include "platform/utf8.h"
#include "report/all_open_report.h"
#include "report/text_report.h"
#include "support/memory_report_place.h"

namespace {

constexpr const char* kCodePages[] = {"UTF-8", "CP932", "ISO-8859-1", "CP1252", "EUC-JP"};
constexpr size_t kHeader = 6;

void CheckHtmlPages(const brenok::testing::MemoryReportPlace& place) {
  for (const auto& page : place.pages) {
    if (!page->path.ends_with(".htm")) continue;
    const std::string fault = brenok::fuzzing::HtmlEscapingFault(page->bytes);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s: %s\n", page->path.c_str(), fault.c_str());
      std::abort();
    }
  }
}

// The report of `source` written as its lines are made: the same outcome
// as `held_outcome`, and when analysed, the pages the held `held` gives.
void CheckStreamedReport(std::string_view source, const std::string& path, bool plain,
                         const brenok::Options& options, brenok::CodePage& code_page,
                         size_t max_report_bytes, brenok::AnalysisOutcome held_outcome,
                         const brenok::AnalysisResult& held) {
  using namespace brenok;
  NullFeedback feedback;
  SourceAnalysis streamed;
  const AnalysisOutcome outcome =
      streamed.AnalyseBytes(source, path, plain, options, code_page, feedback, max_report_bytes);
  if (outcome != held_outcome) {
    std::fprintf(stderr, "streamed outcome %d, held %d\n", static_cast<int>(outcome),
                 static_cast<int>(held_outcome));
    std::abort();
  }
  if (outcome != AnalysisOutcome::kAnalysed) return;
  testing::MemoryReportPlace held_place;
  testing::MemoryReportPlace streamed_place;
  if (plain) {
    WriteTextReport(held, path, options, held_place, code_page, feedback);
    WriteTextReport(streamed.result(), path, options, streamed_place, code_page, feedback);
  } else {
    WriteCollapsibleReport(held, path, options, held_place, code_page, feedback);
    WriteCollapsibleReport(streamed.result(), path, options, streamed_place, code_page, feedback);
  }
  bool same = held_place.pages.size() == streamed_place.pages.size();
  for (size_t i = 0; same && i < held_place.pages.size(); ++i) {
    same = held_place.pages[i]->bytes == streamed_place.pages[i]->bytes;
  }
  if (!same) {
    std::fprintf(stderr, "the streamed report differs from the held one\n");
    std::abort();
  }
}

// Every report line is well-formed UTF-8 whatever the source's bytes: the
// pages pass them on without checking them again.
void CheckReportLinesAreWellFormed(const brenok::AnalysisResult& result) {
  for (size_t i = 0; i < result.ReportLines.size(); ++i) {
    if (!brenok::IsValidUtf8(result.ReportLines[i])) {
      std::fprintf(stderr, "report line %zu is not well-formed UTF-8\n", i + 1);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  using namespace brenok;
  const uint8_t flags = data[0];
  Options options;
  options.Comment = (flags & 1) != 0;
  options.Frame = (flags & 2) != 0;
  options.LSort = (flags & 4) != 0;
  options.Analysis = (flags & 128) != 0 ? AnalysisKind::kPrecise : AnalysisKind::kClassic;
  const bool plain = (flags & 8) != 0;
  const bool java = (flags & 16) != 0;
  options.Tab = data[1] % 100;
  const char* code_page_name = kCodePages[data[2] % std::size(kCodePages)];
  const int fail_creation = data[3] & 7;
  const int fail_writes = (data[3] >> 3) & 7;
  const size_t max_report_bytes =
      (flags & 32) != 0 ? size_t{1000} << (data[3] >> 6) * 3 : kMaxReportBytes;
  const size_t symbol_size = data[4] & 7;
  const size_t name_size = data[5] & 15;
  if (size < kHeader + symbol_size + name_size) return 0;
  const char* text = reinterpret_cast<const char*>(data) + kHeader;
  options.Ifdef.assign(text, symbol_size);
  const std::string path =
      "/src/" + std::string(text + symbol_size, name_size) + (java ? "Fuzz.java" : "fuzz.c");
  const std::string_view source(text + symbol_size + name_size,
                                size - kHeader - symbol_size - name_size);

  auto code_page = CodePage::Open(code_page_name);
  if (!code_page) return 0;
  NullFeedback feedback;
  AnalysisResult result;
  const AnalysisOutcome outcome = AnalyseSourceBytes(source, path, plain, options, *code_page,
                                                     feedback, result, max_report_bytes);
  CheckStreamedReport(source, path, plain, options, *code_page, max_report_bytes, outcome, result);
  CheckReportLinesAreWellFormed(result);

  testing::MemoryReportPlace place;
  place.fail_creation = fail_creation;
  place.fail_writes = fail_writes;
  place.throw_on_failure = (flags & 64) != 0;
  if (plain) {
    WriteTextReport(result, path, options, place, *code_page, feedback);
    ClipboardReportText(result, path, options, feedback);
  } else {
    WriteAllOpenReport(result, path, options, place, *code_page, feedback);
    WriteCollapsibleReport(result, path, options, place, *code_page, feedback);
    CheckHtmlPages(place);
  }
  return 0;
}
