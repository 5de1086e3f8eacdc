// A coverage-guided fuzzer for the whole path from bytes to every report
// form: any input must give reports without a crash, a leak or undefined
// behaviour. Built with clang when BRENOK_FUZZ is on:
//
//   CXX=clang++ cmake -S . -B build-fuzz -DBRENOK_FUZZ=ON -DBRENOK_BUILD_GUI=OFF
//   cmake --build build-fuzz --target report_fuzzer
//   build-fuzz/tests/fuzz/report_fuzzer -max_len=4096 -max_total_time=120
//
// The first byte chooses the settings (form, code page, comment colouring,
// frames, sorting, tab width, language); the rest is the source file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/analyser.h"
#include "foldview/collapsible_report.h"
#include "report/all_open_report.h"
#include "report/text_report.h"
#include "support/memory_report_place.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  using namespace brenok;
  const uint8_t choice = data[0];
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);

  Options options;
  options.Comment = (choice & 1) != 0;
  options.Frame = (choice & 2) != 0;
  options.LSort = (choice & 4) != 0;
  options.Tab = (choice >> 3) & 3;
  const bool plain = (choice & 32) != 0;
  const std::string path = (choice & 64) != 0 ? "/src/Fuzz.java" : "/src/fuzz.c";
  auto code_page = CodePage::Open((choice & 128) != 0 ? "CP932" : "UTF-8");
  NullFeedback feedback;
  AnalysisResult result;
  AnalyseSourceBytes(source, path, plain ? 1 : 0, options, *code_page, feedback, result);

  testing::MemoryReportPlace place;
  if (plain) {
    WriteTextReport(result, path, options, place, *code_page, feedback);
    ClipboardReportText(result, path, options, feedback);
  } else {
    WriteAllOpenReport(result, path, options, place, *code_page, feedback);
    WriteCollapsibleReport(result, path, options, place, *code_page, feedback);
  }
  return 0;
}
