#include "analysis/line_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/byte_copy.h"

namespace brenok {
namespace {
constexpr size_t kBlockSize = size_t{1} << 20;
}

uint32_t LineStore::SizeOf(size_t n) {
  if (n > kMostBytes) throw std::length_error("line too long to hold");
  return static_cast<uint32_t>(n);
}

char* LineStore::Allocate(size_t n) {
  if (n > room_) {
    size_t size = n > kBlockSize / 4 ? n : kBlockSize;
    // Not filled with zeros: every byte is written before it is read.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    reserved_ += size;
    if (size != kBlockSize) {
      // A large line gets a block of its own; the current block stays open.
      return blocks_.back().get();
    }
    cursor_ = blocks_.back().get();
    room_ = size;
  }
  char* p = cursor_;
  cursor_ += n;
  room_ -= n;
  return p;
}

void LineStore::Append(std::string_view text) {
  text_bytes_ += text.size();
  if (!keeping_) {
    lines_.push_back({nullptr, 0, kCounted});
    return;
  }
  const uint32_t size = SizeOf(text.size());
  char* p = text.empty() ? nullptr : Allocate(size);
  if (p != nullptr) CopyBytes(p, text.data(), size);
  lines_.push_back({p, size, size});
}

void LineStore::AppendBorrowed(std::string_view text) {
  if (text.empty() || !keeping_) {
    Append(text);
    return;
  }
  const uint32_t size = SizeOf(text.size());
  text_bytes_ += size;
  // No room of its own: a size above the capacity marks the line borrowed.
  lines_.push_back({const_cast<char*>(text.data()), size, 0});
}

void LineStore::AppendEmpty(size_t count) {
  lines_.insert(lines_.end(), count, Line{nullptr, 0, keeping_ ? 0 : kCounted});
}

void LineStore::Replace(size_t i, std::string_view text) {
  Line& line = lines_[i];
  const uint32_t size = SizeOf(text.size());
  text_bytes_ = text_bytes_ - line.size + size;
  if (size <= line.size && line.Owned()) {
    // Shrinking or same length: overwrite in place.
    if (size > 0) std::memmove(line.data, text.data(), size);
    line.size = size;
    return;
  }
  if (text.empty()) {
    line = {nullptr, 0, 0};
    return;
  }
  char* p = Allocate(size);
  std::memcpy(p, text.data(), size);
  line = {p, size, size};
}

void LineStore::AppendTo(size_t i, std::string_view text) {
  if (text.empty()) return;
  Line& line = lines_[i];
  if (line.capacity == kCounted) {
    text_bytes_ += text.size();
    return;
  }
  const uint32_t size = SizeOf(line.size + text.size());
  text_bytes_ += text.size();
  // A borrowed line has no room of its own: it takes the last way.
  const bool owned = line.Owned();
  if (owned && size <= line.capacity) {
    // Room the line was given when it last grew.
    std::memcpy(line.data + line.size, text.data(), text.size());
    line.size = size;
    return;
  }
  if (owned && line.data != nullptr && line.data + line.capacity == cursor_ &&
      size - line.capacity <= room_) {
    // The line ends at the cursor: grow it where it stands.
    const size_t more = size_t{size} - line.capacity;
    std::memcpy(line.data + line.size, text.data(), text.size());
    cursor_ += more;
    room_ -= more;
    line.size = line.capacity = size;
    return;
  }
  // New room, twice the new size: the old copy stays (views may hold it),
  // and the copies of one line add up to less than twice its final size.
  const uint32_t capacity = static_cast<uint32_t>(std::min(2 * size_t{size}, kMostBytes));
  char* p = Allocate(capacity);
  if (line.size > 0) std::memcpy(p, line.data, line.size);
  std::memcpy(p + line.size, text.data(), text.size());
  line = {p, size, capacity};
}

void LineStore::Clear() {
  lines_.clear();
  blocks_.clear();
  cursor_ = nullptr;
  room_ = 0;
  reserved_ = 0;
  text_bytes_ = 0;
  keeping_ = true;
}

}  // namespace brenok
