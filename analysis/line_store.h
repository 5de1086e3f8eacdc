#ifndef BRENOK_ANALYSIS_LINE_STORE_H_
#define BRENOK_ANALYSIS_LINE_STORE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace brenok {

// An indexed list of text lines kept in a few large blocks of memory
// instead of one allocation per line: the source lines and the report lines
// of a file of hundreds of thousands of lines.
//
// Views returned by operator[] stay valid until the store is cleared or
// destroyed. A replacement no longer than the line is written over it in
// place (old views of the line then see the new bytes); a longer one gets
// new storage, and old views keep the old text. A line may also be
// borrowed: its view is of bytes the store does not own (the source file's
// own bytes, for a line that reads as it is stored); a borrowed line is
// never written over, and any change to it gets new storage. Appending to a line costs in
// proportion to what is appended: a line that grows gets room to grow into,
// twice its new size, so that many appends to one line copy it only a
// logarithmic number of times.
class LineStore {
 public:
  LineStore() = default;
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;
  LineStore(LineStore&&) = default;
  LineStore& operator=(LineStore&&) = default;

  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  std::string_view operator[](size_t i) const { return {lines_[i].data, lines_[i].size}; }

  // The bytes of every line together.
  size_t TextBytes() const { return text_bytes_; }

  // Room for `count` lines in all, so that appending up to them never moves
  // the lines' index.
  void Reserve(size_t count) { lines_.reserve(count); }
  void Append(std::string_view text);
  // Appends a line whose text is `text` itself, not a copy.
  // REQUIRES: the bytes of `text` stay unchanged while the store holds the
  // line.
  void AppendBorrowed(std::string_view text);
  // Appends `count` empty lines.
  void AppendEmpty(size_t count);
  // Makes `text` the text of line i. REQUIRES: i < size(), line i kept.
  void Replace(size_t i, std::string_view text);
  // Appends `text` to the end of line i. REQUIRES: i < size().
  void AppendTo(size_t i, std::string_view text);
  void Clear();

  // Bytes held in blocks, for memory accounting.
  size_t BytesReserved() const { return reserved_; }

  // From now on the lines appended are counted, not kept: they read as
  // empty, appending to them only counts, and TextBytes stays the size the
  // lines would have. For learning the size of a text too large to hold.
  // Clear keeps lines again.
  void StopKeeping() { keeping_ = false; }
  bool keeping() const { return keeping_; }

 private:
  // Sixteen bytes a line, as a source of millions of lines holds one each.
  struct Line {
    char* data;
    uint32_t size;
    uint32_t capacity;  // bytes at `data` that belong to the line; kCounted: none kept
    // Bytes at `data` that the store owns: none for a borrowed line.
    bool Owned() const { return capacity >= size; }
  };
  static constexpr uint32_t kCounted = UINT32_MAX;
  // The longest line held: a longer one throws std::length_error (a report
  // is refused long before one of its lines could be that long).
  static constexpr size_t kMostBytes = kCounted - 1;
  // `n` as a line's size. Throws std::length_error when it passes kMostBytes.
  static uint32_t SizeOf(size_t n);
  // Room for `n` bytes at the block cursor.
  char* Allocate(size_t n);

  std::vector<Line> lines_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* cursor_ = nullptr;
  size_t room_ = 0;
  size_t reserved_ = 0;
  size_t text_bytes_ = 0;
  bool keeping_ = true;
};

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_LINE_STORE_H_
