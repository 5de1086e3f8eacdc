#ifndef BRENOK_ANALYSIS_SOURCE_READING_H_
#define BRENOK_ANALYSIS_SOURCE_READING_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "analysis/line_store.h"
#include "platform/code_page.h"
#include "platform/feedback.h"

namespace brenok {

// The bytes of one source file, read from the start to the end once.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `n` bytes into `buffer`; 0 at the end or on an error.
  virtual size_t Read(char* buffer, size_t n) = 0;
  // True when a read failed (as opposed to reaching the end).
  virtual bool failed() const = 0;
  // The length of the source in bytes, for the progress; 0 when unknown.
  virtual uint64_t Length() const = 0;
};

class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
  size_t Read(char* buffer, size_t n) override;
  bool failed() const override { return false; }
  uint64_t Length() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Reads an open file. REQUIRES: `file` stays open while it is read.
class FileByteSource final : public ByteSource {
 public:
  explicit FileByteSource(std::FILE* file);
  size_t Read(char* buffer, size_t n) override;
  bool failed() const override { return failed_; }
  uint64_t Length() const override { return length_; }

 private:
  std::FILE* file_;
  uint64_t length_ = 0;
  bool failed_ = false;
};

// Reads what is left of `source` into `bytes`. Returns false when a read
// failed.
bool ReadAllBytes(ByteSource& source, std::string& bytes);

// The longest line kept, line end included; the rest of a longer line is
// read past and dropped.
inline constexpr size_t kLineBufferSize = 1001;

// The first pass over a source file: the lines and the estimated depth.
struct SourceText {
  LineStore lines;  // line n at index n - 1: decoded, without CR and LF, tabs expanded
  int MaxDepth = 2;
  size_t undecodable_bytes = 0;  // bytes that did not decode in the code page
};

// Reads `source` into `text`: lines end at LF; CR is dropped wherever it
// stands; a line keeps its first 1001 bytes and is cut at a NUL byte; each
// tab becomes `tab` blanks. A final LF ends the last line (no empty line
// follows it), and an empty source gives no line. Counts the first-pass
// nesting (at most one step per line each way, braces in literals left out)
// for MaxDepth, at least 2. Draws the red band on `feedback`.
// Returns false when a read failed; `text` then holds what was read.
bool ReadSourceLines(ByteSource& source, int tab, CodePage& code_page, Feedback& feedback,
                     SourceText& text);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_SOURCE_READING_H_
