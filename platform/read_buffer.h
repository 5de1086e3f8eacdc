#ifndef BRENOK_PLATFORM_READ_BUFFER_H_
#define BRENOK_PLATFORM_READ_BUFFER_H_

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace brenok {

// Memory into which files are read one after another: kept from file to
// file, grown when a file needs more, and never filled before a read.
// It grows by realloc, so that a large buffer is moved by the system's
// page tables rather than copied into a second one beside it.
class ReadBuffer {
 public:
  ReadBuffer() = default;
  // A buffer moved from is empty, with no room, and can be read into again.
  ReadBuffer(ReadBuffer&& other) noexcept
      : data_(std::move(other.data_)),
        capacity_(std::exchange(other.capacity_, 0)),
        size_(std::exchange(other.size_, 0)) {}
  ReadBuffer& operator=(ReadBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    capacity_ = std::exchange(other.capacity_, 0);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // The bytes of the last file read.
  std::string_view bytes() const { return {data_.get(), size_}; }

  // Room for at least `capacity` bytes, at least twice the room there was
  // when it grows; the first size() bytes are kept.
  void Reserve(size_t capacity) {
    if (capacity > capacity_) ReserveExactly(std::max(capacity, 2 * capacity_));
  }
  // Room for `capacity` bytes and no more when it grows; the first size()
  // bytes are kept. Throws std::bad_alloc when there is no memory for it.
  void ReserveExactly(size_t capacity) {
    if (capacity <= capacity_) return;
    // With no bytes to keep, nothing is copied: the old room goes first.
    if (size_ == 0) {
      data_.reset();
      capacity_ = 0;
    }
    void* bigger = std::realloc(data_.get(), capacity);
    if (bigger == nullptr) throw std::bad_alloc();
    static_cast<void>(data_.release());
    data_.reset(static_cast<char*>(bigger));
    capacity_ = capacity;
  }
  char* data() { return data_.get(); }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  void set_size(size_t size) { size_ = size; }  // at most capacity()

 private:
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  std::unique_ptr<char, Free> data_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// How FillBuffer ended.
enum class FillEnd { kWhole, kTooLarge, kFailed };

// Fills `buffer` with the bytes of an open file through `read`, which reads
// up to `n` bytes into `at` and returns how many it read, 0 at the end, or
// a negative number when the read failed. A file of known `size` (its size
// when it was opened) is read no further than that, even when it has grown
// since; a file whose size is not known (0) is read up to `max_bytes`, and
// one more byte then makes it kTooLarge. The memory grows with what is
// read, never beyond what `max_bytes` needs.
template <typename Read>
FillEnd FillBuffer(ReadBuffer& buffer, size_t size, size_t max_bytes, Read read) {
  buffer.set_size(0);
  const size_t most = size > 0 ? size : max_bytes;
  constexpr size_t kFirst = size_t{1} << 16;
  buffer.Reserve(size > 0 ? size : std::min(most, kFirst));
  size_t length = 0;
  while (length < most) {
    if (length == buffer.capacity()) buffer.Reserve(std::min(most, 2 * length));
    const long long n = read(buffer.data() + length, std::min(buffer.capacity(), most) - length);
    if (n < 0) return FillEnd::kFailed;
    if (n == 0) break;  // shorter than it was when opened: what is there
    length += static_cast<size_t>(n);
    buffer.set_size(length);
  }
  if (size == 0 && length == most) {
    // Whether more follows, into a few bytes of its own (a multiple of 8,
    // which some system files need).
    char more[64];
    const long long n = read(more, sizeof more);
    if (n < 0) return FillEnd::kFailed;
    if (n > 0) return FillEnd::kTooLarge;
  }
  return FillEnd::kWhole;
}

}  // namespace brenok

#endif  // BRENOK_PLATFORM_READ_BUFFER_H_
