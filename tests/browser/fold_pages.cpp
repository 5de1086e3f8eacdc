// Writes the collapsible report of one source file into a folder, under
// names given on the command line, for the browser test:
//
//   brenok_fold_pages SOURCE FOLDER NAME [--frame]
//
// A single page is FOLDER/NAME.htm; a page set is NAME_frameset.htm,
// NAME_index.htm and NAME_source.htm. Prints the path of the page to open.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/analyser.h"
#include "foldview/collapsible_report.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "report/report_page.h"

namespace brenok {
namespace {

// Owns the stream handed to it: whoever opened it must not close it as well, since the destructor
// does so at the latest.
class FileSink final : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  ~FileSink() override { Close(); }
  bool Write(std::string_view bytes) override {
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
  }
  // The stream is buffered, so a write that the disk refuses may show only here, in the result of
  // fclose. Clearing file_ makes a second call, such as the destructor's after an explicit Close,
  // return true without closing the stream twice.
  bool Close() override {
    if (!file_) return true;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
  }

 private:
  std::FILE* file_;
};

class FolderPlace final : public ReportPlace {
 public:
  FolderPlace(std::string folder, std::string name)
      : folder_(std::move(folder)), name_(std::move(name)) {}

  // With FOLDER "out", NAME "a", the index role and ".htm" the path is "out/a_index.htm". Binary
  // mode keeps the line ends just as the report writes them. The folder must already exist, as
  // fopen creates none; a failed open gives an empty page.
  Page CreatePage(std::string_view extension, PageRole role) override {
    std::string path = folder_ + "/" + name_ + Suffix(role) + std::string(extension);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return {};
    return {std::move(path), std::make_unique<FileSink>(file)};
  }
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
  std::string FileNameOf(const std::string& path) const override {
    return path.substr(path.rfind('/') + 1);
  }
  // Prints the path instead of starting a browser, so that the calling test can pick it up from
  // standard output.
  void OpenReport(const std::string& path, int) override { std::cout << path << "\n"; }

 private:
  // A report on a single page gets no suffix and is named just NAME plus the extension.
  static std::string Suffix(PageRole role) {
    switch (role) {
      case PageRole::kFrameset:
        return "_frameset";
      case PageRole::kIndex:
        return "_index";
      case PageRole::kSource:
        return "_source";
      case PageRole::kReport:
        break;
    }
    return "";
  }

  std::string folder_;
  std::string name_;
};

}  // namespace
}  // namespace brenok

int main(int argc, char** argv) {
  using namespace brenok;
  // A fifth argument other than "--frame" is refused here, which is why argc alone decides
  // options.Frame below. Exit code 2 means wrong usage, 1 an unreadable source or a report that
  // failed.
  if (argc < 4 || argc > 5 || (argc == 5 && std::string_view(argv[4]) != "--frame")) {
    std::cerr << "usage: brenok_fold_pages SOURCE FOLDER NAME [--frame]\n";
    return 2;
  }
  Options options;
  options.Out = OutputTarget::WWWX;
  options.Frame = argc == 5;
  std::unique_ptr<CodePage> code_page = CodePage::Open("UTF-8");
  NullFeedback feedback;
  AnalysisResult result;
  if (!AnalyseSourceFile(argv[1], PlainFor(options.Out), options, *code_page, feedback, result)) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  FolderPlace place(argv[2], argv[3]);
  return WriteCollapsibleReport(result, argv[1], options, place, *code_page, feedback) ? 0 : 1;
}
