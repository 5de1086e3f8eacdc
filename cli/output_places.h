#ifndef BRENOK_CLI_OUTPUT_PLACES_H_
#define BRENOK_CLI_OUTPUT_PLACES_H_

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "project/written_pages.h"
#include "report/report_page.h"

namespace brenok {

// Where brenok-report puts the pages of a report.
class OutputPlace : public ReportPlace {
 public:
  // Starts the pages of the report of `source_path`.
  virtual void BeginReport(const std::string& source_path) = 0;
  // Deletes the pages created since BeginReport (a report that could not be
  // written whole). They were created new by this run, so nothing else is
  // lost.
  virtual void RemoveReportPages() = 0;
  // Makes the pages written since BeginReport the report's, once every one
  // of them was written whole, and shows the report; false (with the
  // failure noted) when that could not be done.
  virtual bool FinishReport() { return true; }
  // What failed first since BeginReport, with the path and the system's
  // reason ("cannot write /out/x.c.txt: No space left on device"); empty
  // when nothing failed.
  const std::string& failure() const { return failure_; }

 protected:
  void NoteFailure(const std::string& text) {
    if (failure_.empty()) failure_ = text;
  }
  void ClearFailure() { failure_.clear(); }
  // `file`, with its first failure noted here as "cannot write `path`: ...".
  std::unique_ptr<WritableFile> Noted(std::unique_ptr<WritableFile> file, const std::string& path);

 private:
  std::string failure_;
};

// Standard output: one page per report (a page set is refused before any
// analysis). The page's path is "-"; links of a single page then point into
// the page itself ("#1main"), whatever the file is later called.
class StandardOutputPlace final : public OutputPlace {
 public:
  // Lines of the page end in `line_end`.
  explicit StandardOutputPlace(std::FILE* out, std::string_view line_end = kCrLf)
      : out_(out), line_end_(line_end) {}
  void BeginReport(const std::string&) override { ClearFailure(); }
  void RemoveReportPages() override {}
  Page CreatePage(std::string_view extension, PageRole role) override;
  std::string FileNameOf(const std::string& path) const override;
  void OpenReport(const std::string&, bool) override {}

 private:
  std::FILE* out_;
  std::string_view line_end_;
};

// A folder named with --output. The pages of a report take the names of
// PageName. A page that an earlier run wrote there for the same source, and
// that nobody changed since (see WrittenPages), is replaced: the new page is
// written under a fresh name beside it and renamed over it once the whole
// report is written, so the old page stays whole until then. When any name
// is taken otherwise (a page of this run, or any other file), the report
// takes the first free number for all its pages: no other file is ever
// replaced. SaveRecord at the end of the run records the pages written.
//
// The pages of one report always sit in one folder, so they name each other
// (frame sources and index links) by bare, percent-encoded file names: the
// folder can be moved or published. OpenReport hands the main page's path
// to `announce`.
class FolderPlace final : public OutputPlace {
 public:
  using Announce = std::function<void(const std::string& path)>;
  // `folder` must exist; it is made absolute here. `files` is not owned.
  // Lines of the pages end in `line_end`.
  FolderPlace(FileSystem& files, const std::string& folder, Announce announce,
              std::string_view line_end = kCrLf);

  void BeginReport(const std::string& source_path) override;
  void RemoveReportPages() override;
  bool FinishReport() override;
  // Writes the folder's record of its pages anew; the pages of this run
  // that it cannot record are then numbered anew by the next run.
  FileStatus SaveRecord() { return record_.Save(); }

  Page CreatePage(std::string_view extension, PageRole role) override;
  // The bare file name of `path`, percent-encoded.
  std::string FileNameOf(const std::string& path) const override;
  std::string FrameSource(const std::string& path) const override { return FileNameOf(path); }
  void OpenReport(const std::string& path, bool use_configured_browser) override;

 private:
  // A page of the current report: created under its own name, or (when
  // it replaces a page of an earlier run) under `fresh` beside it until
  // FinishReport renames it.
  struct Pending {
    std::string path;
    std::string fresh;  // empty once it is at `path`
    bool replaces = false;
  };
  // The path of the page of `role` with report number `number` (1: none).
  std::string PagePath(std::string_view extension, PageRole role, int number) const;
  // Whether the current report may take `path`: no page of this run has
  // it, and it is free or an unchanged page of an earlier report of the
  // same source.
  bool IsUsable(const std::string& path);
  // The numbers of the names earlier runs gave the current source's pages
  // of `role`, lowest first.
  std::vector<int> RecordedNumbers(std::string_view extension, PageRole role) const;
  Page Created(std::string path, std::string fresh, std::unique_ptr<WritableFile> file);

  FileSystem& files_;
  std::string folder_;  // absolute, ending in the separator
  Announce announce_;
  WrittenPages record_;
  bool record_loaded_ = false;
  std::string source_;           // the current source's absolute path
  std::string stem_;             // from the source file's name
  int number_ = 1;               // of the current report's names
  std::vector<Pending> pages_;   // created for the current report
  std::set<std::string> taken_;  // names of pages this run created
  std::string opened_;           // the current report's main page
  // The first number to try for the names whose first page is the key.
  std::map<std::string, int> next_number_;
  std::string number_key_;  // of the current report
  std::string_view line_end_;
};

}  // namespace brenok

#endif  // BRENOK_CLI_OUTPUT_PLACES_H_
