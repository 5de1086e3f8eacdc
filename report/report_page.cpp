#include "report/report_page.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/byte_copy.h"
#include "platform/utf8.h"

namespace brenok {
namespace {
constexpr size_t kFlushSize = size_t{1} << 16;
}

bool NotedFile::Failed() {
  if (note_) note_(file_->Error());
  note_ = nullptr;
  return false;
}

PageWriter::PageWriter(WritableFile& sink, CodePage& code_page, std::string_view line_end)
    : sink_(sink),
      code_page_(code_page),
      line_end_(line_end),
      line_end_well_formed_(IsValidUtf8(line_end)),
      text_(std::make_unique_for_overwrite<char[]>(kFlushSize + 4096)),
      capacity_(kFlushSize + 4096) {}

PageWriter::~PageWriter() {
  // Reached while a failed step unwinds too: nothing may leave a destructor
  // then, or the program would end. A page that fails here stays failed.
  try {
    Finish();
  } catch (...) {
    ok_ = false;
    used_ = 0;
    try {
      Finish();  // closes the page
    } catch (...) {
    }
  }
}

void PageWriter::Append(std::string_view text, bool checked) {
  if (!ok_ || finished_) return;
  if (text.size() > capacity_ - used_) MakeRoom(text.size());
  if (checked && !text.empty()) {
    if (check_begin_ == check_end_) check_begin_ = used_;
    check_end_ = used_ + text.size();
  }
  // Most pieces are short: copied without a call.
  CopyBytes(text_.get() + used_, text.data(), text.size());
  used_ += text.size();
  if (used_ >= kFlushSize) Flush();
}

void PageWriter::Text(std::string_view text) { Append(text, true); }

void PageWriter::WellFormedText(std::string_view text) {
#ifndef NDEBUG
  // The callers' promise, held to wherever assertions are on (the
  // sanitised debug build of the tests); the report fuzzer checks the
  // report lines for it. A broken promise would let malformed bytes through.
  assert(IsValidUtf8(text));
#endif
  Append(text, false);
}

void PageWriter::MakeRoom(size_t more) {
  const size_t capacity = std::max(used_ + more, 2 * capacity_);
  auto larger = std::make_unique_for_overwrite<char[]>(capacity);
  std::memcpy(larger.get(), text_.get(), used_);
  text_ = std::move(larger);
  capacity_ = capacity;
}

void PageWriter::Line(std::string_view text) {
  Text(text);
  Append(line_end_, !line_end_well_formed_);
}

void PageWriter::WellFormedLine(std::string_view text) {
  WellFormedText(text);
  Append(line_end_, !line_end_well_formed_);
}

void PageWriter::Flush() {
  if (ok_ && used_ > 0) {
    // Failed until the bytes are written: an encoding that runs out of
    // memory loses them.
    // Text already in its code-page form goes out as it is, without a copy.
    const std::string_view text(text_.get(), used_);
    ok_ = false;
    if (code_page_.EncodesAsItself(text.substr(check_begin_, check_end_ - check_begin_))) {
      ok_ = sink_.Write(text);
    } else {
      bytes_.clear();
      code_page_.Encode(text, bytes_);
      ok_ = sink_.Write(bytes_);
    }
  }
  used_ = 0;
  check_begin_ = check_end_ = 0;
}

bool PageWriter::Finish() {
  if (finished_) return ok_;
  Flush();
  finished_ = true;
  if (!sink_.Close()) ok_ = false;
  return ok_;
}

}  // namespace brenok
