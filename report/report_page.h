#ifndef BRENOK_REPORT_REPORT_PAGE_H_
#define BRENOK_REPORT_REPORT_PAGE_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace brenok {

// Where the bytes of one report page go: a file, standard output, memory.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Returns false when the bytes could not be written.
  virtual bool Write(std::string_view bytes) = 0;
  // Ends the page (closes a file). Returns false when that failed.
  virtual bool Close() { return true; }
};

// Collects the bytes in memory.
class StringSink final : public ByteSink {
 public:
  bool Write(std::string_view bytes) override {
    text_.append(bytes);
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes the UTF-8 lines of one page into a sink, encoded in the code page
// and with CR LF line ends, through a buffer. A failed write makes the page
// fail; later writes are dropped.
class PageWriter {
 public:
  PageWriter(ByteSink& sink, CodePage& code_page);
  ~PageWriter();  // flushes
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  // `text` followed by CR LF.
  void Line(std::string_view text);
  // `text` without a line end.
  void Text(std::string_view text);
  // Flushes the buffer and closes the sink. Returns false when any write of
  // the page failed.
  bool Finish();
  bool ok() const { return ok_; }

 private:
  void Flush();

  ByteSink& sink_;
  CodePage& code_page_;
  std::string buffer_;
  bool ok_ = true;
  bool finished_ = false;
};

}  // namespace brenok

#endif  // BRENOK_REPORT_REPORT_PAGE_H_
