#include "analysis/line_store.h"

#include <cstring>

namespace brenok {
namespace {
constexpr size_t kBlockSize = size_t{1} << 20;
}

char* LineStore::Allocate(size_t n) {
  if (n > room_) {
    size_t size = n > kBlockSize / 4 ? n : kBlockSize;
    blocks_.push_back(std::make_unique<char[]>(size));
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
  char* p = text.empty() ? nullptr : Allocate(text.size());
  if (p != nullptr) std::memcpy(p, text.data(), text.size());
  lines_.push_back({p, text.size()});
}

void LineStore::AppendEmpty(size_t count) { lines_.insert(lines_.end(), count, Line{nullptr, 0}); }

void LineStore::Replace(size_t i, std::string_view text) {
  Line& line = lines_[i];
  if (text.size() <= line.size) {
    // Shrinking or same length: overwrite in place.
    if (!text.empty()) std::memmove(const_cast<char*>(line.data), text.data(), text.size());
    line.size = text.size();
    return;
  }
  char* p = Allocate(text.size());
  std::memcpy(p, text.data(), text.size());
  line = {p, text.size()};
}

void LineStore::AppendTo(size_t i, std::string_view text) {
  if (text.empty()) return;
  Line& line = lines_[i];
  if (line.data != nullptr && line.data + line.size == cursor_ && text.size() <= room_) {
    // The line ends at the cursor: grow it where it stands.
    std::memcpy(cursor_, text.data(), text.size());
    cursor_ += text.size();
    room_ -= text.size();
    line.size += text.size();
    return;
  }
  char* p = Allocate(line.size + text.size());
  if (line.size > 0) std::memcpy(p, line.data, line.size);
  std::memcpy(p + line.size, text.data(), text.size());
  line = {p, line.size + text.size()};
}

void LineStore::Clear() {
  lines_.clear();
  blocks_.clear();
  cursor_ = nullptr;
  room_ = 0;
  reserved_ = 0;
}

}  // namespace brenok
