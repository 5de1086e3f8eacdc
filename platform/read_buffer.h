#ifndef BRENOK_PLATFORM_READ_BUFFER_H_
#define BRENOK_PLATFORM_READ_BUFFER_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace brenok {

// Memory into which files are read one after another: kept from file to
// file, grown when a file needs more, and never filled before a read.
class ReadBuffer {
 public:
  // The bytes of the last file read.
  std::string_view bytes() const { return {data_.get(), size_}; }

  // Room for at least `capacity` bytes; the first size() bytes are kept.
  void Reserve(size_t capacity) {
    if (capacity <= capacity_) return;
    capacity = std::max(capacity, 2 * capacity_);
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }
  char* data() { return data_.get(); }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  void set_size(size_t size) { size_ = size; }  // at most capacity()

 private:
  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

}  // namespace brenok

#endif  // BRENOK_PLATFORM_READ_BUFFER_H_
