#ifndef BRENOK_TESTS_SUPPORT_MEMORY_REPORT_PLACE_H_
#define BRENOK_TESTS_SUPPORT_MEMORY_REPORT_PLACE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/report_page.h"

namespace brenok::testing {

// A report place in memory: pages are named "/reports/~ks" + number +
// extension, their bytes kept after the writer is done; records what was
// opened. Page creation or writing can be made to fail.
class MemoryReportPlace : public ReportPlace {
 public:
  struct Record {
    std::string path;
    PageRole role;
    std::string bytes;
    bool closed = false;
  };
  struct Opened {
    std::string path;
    bool use_configured_browser;
  };

  Page CreatePage(std::string_view extension, PageRole role) override;
  std::string FileNameOf(const std::string& path) const override;
  void OpenReport(const std::string& path, bool use_configured_browser) override {
    opened.push_back({path, use_configured_browser});
  }

  // The bytes of the page at `path`; empty when there is none.
  std::string BytesOf(const std::string& path) const;

  std::vector<std::unique_ptr<Record>> pages;
  std::vector<Opened> opened;
  // Creation number (from 1) of a page that cannot be created; 0: none.
  int fail_creation = 0;
  // Creation number of a page whose writes fail; 0: none.
  int fail_writes = 0;
  // Whether a failing creation throws (as running out of memory would)
  // instead of giving no page.
  bool throw_on_failure = false;
  // The line end of the pages made.
  std::string_view line_end = kCrLf;

 private:
  int created_ = 0;
};

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_MEMORY_REPORT_PLACE_H_
