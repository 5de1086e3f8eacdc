#ifndef BRENOK_REPORT_REPORT_PAGE_H_
#define BRENOK_REPORT_REPORT_PAGE_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/guarded.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/file_system.h"

namespace brenok {

// The bytes of one report page go into a WritableFile: a file, standard
// output, memory.

// Collects the bytes in memory.
class StringSink final : public WritableFile {
 public:
  bool Write(std::string_view bytes) override {
    text_.append(bytes);
    return true;
  }
  bool Close() override { return true; }
  const std::string& text() const { return text_; }
  // Hands the bytes collected so far to the caller, leaving none.
  std::string TakeText() { return std::move(text_); }

 private:
  std::string text_;
};

// Passes the bytes to `file` and tells `note` the reason of the first Write
// or Close that fails, once.
class NotedFile final : public WritableFile {
 public:
  NotedFile(std::unique_ptr<WritableFile> file, std::function<void(const std::string&)> note)
      : file_(std::move(file)), note_(std::move(note)) {}
  bool Write(std::string_view bytes) override { return file_->Write(bytes) || Failed(); }
  bool Close() override { return file_->Close() || Failed(); }
  std::string Error() const override { return file_->Error(); }

 private:
  bool Failed();

  std::unique_ptr<WritableFile> file_;
  std::function<void(const std::string&)> note_;
};

// The line end of every report page unless the place chooses another.
inline constexpr std::string_view kCrLf = "\r\n";

// Writes the UTF-8 lines of one page into a sink, encoded in the code page
// and ending each line in `line_end` (CR LF or LF). The text is gathered
// and encoded a buffer at a time, not piece by piece. A failed write makes
// the page fail; later writes are dropped.
class PageWriter {
 public:
  PageWriter(WritableFile& sink, CodePage& code_page, std::string_view line_end = kCrLf);
  ~PageWriter();  // flushes
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  // `text` followed by the line end.
  void Line(std::string_view text);
  // `text` without a line end.
  void Text(std::string_view text);
  // As Line and Text, for text already known to be well-formed UTF-8 (a
  // report line of the analysis: its source text was checked or decoded
  // when it was read, and the rest is the program's own). A UTF-8 page then
  // passes it on without checking it again; other code pages encode it.
  void WellFormedLine(std::string_view text);
  void WellFormedText(std::string_view text);
  // Flushes the buffer and closes the sink. Returns false when any write of
  // the page failed.
  bool Finish();
  bool ok() const { return ok_; }
  // The name of the code page the page is written in.
  const std::string& code_page_name() const { return code_page_.name(); }

 private:
  void Flush();
  // Appends `text` to the buffer; `checked` when it is not known to be
  // well-formed, so that the flush looks at it.
  void Append(std::string_view text, bool checked);
  // Room for `more` bytes after the used ones (a piece longer than the
  // buffer's slack makes it larger).
  void MakeRoom(size_t more);

  WritableFile& sink_;
  CodePage& code_page_;
  std::string_view line_end_;
  bool line_end_well_formed_;  // as CR LF and LF are
  // The UTF-8 not yet encoded: `used_` bytes of `capacity_` at `text_`.
  std::unique_ptr<char[]> text_;
  size_t capacity_ = 0;
  size_t used_ = 0;
  // The bytes of the buffer from the first piece not known to be
  // well-formed to the end of the last one: all that a flush checks, as the
  // pieces before and after are well-formed each and begin on a character.
  // Empty (both 0) when every piece is known to be.
  size_t check_begin_ = 0;
  size_t check_end_ = 0;
  std::string bytes_;  // the encoded form of one buffer
  bool ok_ = true;
  bool finished_ = false;
};

// The part a page plays in its report, so that a place can name it.
enum class PageRole {
  kReport,    // the one page of a single-page or text report
  kFrameset,  // the frameset page of a page set
  kIndex,     // the function-index page of a page set
  kSource,    // the source page of a page set
};

// Where the pages of one report are made and how the finished report is
// shown: temporary files opened in the desktop's viewer, or files named for
// the command line, or standard output.
class ReportPlace {
 public:
  struct Page {
    std::string path;                    // empty when no page could be created
    std::unique_ptr<WritableFile> sink;  // null when no page could be created
    std::string_view line_end = kCrLf;   // of every line written to the page
  };
  virtual ~ReportPlace() = default;
  // A new, empty page ending in `extension` (".htm" or ".txt").
  virtual Page CreatePage(std::string_view extension, PageRole role) = 0;
  // The bare file name of a page path, for links between pages of one report.
  virtual std::string FileNameOf(const std::string& path) const = 0;
  // How the frameset page of a page set names its page `path` in a frame
  // source (URL text, escaped for the attribute by the writer). Default: the
  // path as it is.
  virtual std::string FrameSource(const std::string& path) const { return path; }
  // Shows the finished report whose main page is `path`.
  // `use_configured_browser` is true for the frameset page of a page set.
  virtual void OpenReport(const std::string& path, bool use_configured_browser) = 0;
  // Why a page could not be made, for the first page since the last
  // ForgetPageFailure that could not be created or written: its path and
  // the system's reason ("/tmp/~ks1A.txt: No space left on device"). ""
  // when none failed or the place cannot tell.
  virtual std::string PageFailure() const { return {}; }
  virtual void ForgetPageFailure() {}
};

// Writes the lines of `page` through `write(PageWriter&)` when the page
// exists, as one guarded step (skips are told to `feedback`). Returns false
// when the page is missing, any of its writes failed or `write` gave up.
template <typename Write>
bool WritePage(ReportPlace::Page& page, CodePage& code_page, Feedback& feedback, Write&& write) {
  if (!page.sink) return false;
  bool written = false;
  Guarded(feedback, "write page", [&] {
    PageWriter out(*page.sink, code_page, page.line_end);
    write(out);
    written = out.Finish();
  });
  return written;
}

}  // namespace brenok

#endif  // BRENOK_REPORT_REPORT_PAGE_H_
