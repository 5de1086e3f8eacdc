#include "report/report_page.h"

namespace brenok {
namespace {
constexpr size_t kFlushSize = size_t{1} << 16;
}

PageWriter::PageWriter(WritableFile& sink, CodePage& code_page, std::string_view line_end)
    : sink_(sink), code_page_(code_page), line_end_(line_end) {
  text_.reserve(kFlushSize + 4096);
}

PageWriter::~PageWriter() {
  // Reached while a failed step unwinds too: nothing may leave a destructor
  // then, or the program would end. A page that fails here stays failed.
  try {
    Finish();
  } catch (...) {
    ok_ = false;
    text_.clear();
    try {
      Finish();  // closes the page
    } catch (...) {
    }
  }
}

void PageWriter::Text(std::string_view text) {
  if (!ok_ || finished_) return;
  text_.append(text);
  if (text_.size() >= kFlushSize) Flush();
}

void PageWriter::Line(std::string_view text) {
  Text(text);
  Text(line_end_);
}

void PageWriter::Flush() {
  if (ok_ && !text_.empty()) {
    // Failed until the bytes are written: an encoding that runs out of
    // memory loses them.
    ok_ = false;
    bytes_.clear();
    code_page_.Encode(text_, bytes_);
    ok_ = sink_.Write(bytes_);
  }
  text_.clear();
}

bool PageWriter::Finish() {
  if (finished_) return ok_;
  Flush();
  finished_ = true;
  if (!sink_.Close()) ok_ = false;
  return ok_;
}

}  // namespace brenok
