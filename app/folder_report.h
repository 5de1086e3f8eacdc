#ifndef BRENOK_APP_FOLDER_REPORT_H_
#define BRENOK_APP_FOLDER_REPORT_H_

#include <string>

#include "analysis/options.h"
#include "app/intake.h"
#include "platform/clock.h"
#include "platform/feedback.h"
#include "platform/file_system.h"
#include "report/report_page.h"

namespace brenok {

// The desktop program's job: a single file goes to `file_job`; a folder
// gets a project report of its own in a new temporary folder
// (CreateTempReportFolder), in the form options.Out selects (the text form
// for the clipboard target), and its project page is opened through
// `opener` (with the configured browser when the options ask for a page
// set). The band shows the files done of the files found.
class FolderReportJob final : public FileJob {
 public:
  // None of the references is owned; `options` is read at every folder.
  // `encoding` is the code page the sources are read with.
  FolderReportJob(FileJob& file_job, const Options& options, FileSystem& files, Clock& clock,
                  Feedback& feedback, ReportPlace& opener, std::string encoding);

  JobOutcome Run(const std::string& path, bool plain) override {
    return file_job_.Run(path, plain);
  }
  bool IsFolder(const std::string& path) override { return files_.IsFolder(path); }
  // kRefused for a folder in which the walk finds no source (the temporary
  // folder is removed again), kUnreadable for one that cannot be listed,
  // kUnwritten with the reason when the report folder or its project page
  // could not be made. Sources that got no report are listed on the page.
  JobOutcome RunFolder(const std::string& folder) override;

 private:
  FileJob& file_job_;
  const Options& options_;
  FileSystem& files_;
  Clock& clock_;
  Feedback& feedback_;
  ReportPlace& opener_;
  const std::string encoding_;
};

}  // namespace brenok

#endif  // BRENOK_APP_FOLDER_REPORT_H_
