#ifndef BRENOK_PROJECT_CONTENT_HASH_H_
#define BRENOK_PROJECT_CONTENT_HASH_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace brenok {

// The hashes of a project report, all made here: of a file's contents and
// of lists of fields. Neither is for security; each only notices changes.

// A hash of file contents for noticing changes (not for security): 64 bits,
// eight bytes at a time in eight interleaved lanes. A change of any one
// word (eight bytes at a multiple of eight) changes it.
uint64_t ContentHash(std::string_view bytes);

// ContentHash of text given in pieces, whose whole length is known before
// the first: the same value as ContentHash of the pieces joined, without
// the joined text.
class ContentHasher {
 public:
  static constexpr size_t kLanes = 8;
  static constexpr size_t kBlock = 8 * kLanes;  // the bytes of one step of all lanes

  explicit ContentHasher(uint64_t length);
  void Add(std::string_view piece);
  uint64_t Finish() const;

 private:
  uint64_t lanes_[kLanes];
  char pending_[kBlock];  // the start of a block still to come
  size_t held_ = 0;       // bytes in pending_
};

// Where fields go to be hashed by HashOfFields.
class FieldSink {
 public:
  virtual void Add(std::string_view field) = 0;
  template <typename Number>
  void AddNumber(Number number) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    Add(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
  }

 protected:
  ~FieldSink() = default;
};

// A hash of the fields that `fields` gives its sink, each taken with its
// length so that no two lists of fields give the same text to hash.
// `fields` is called twice: once to count the bytes, once into the hash
// (which takes the length first), with no text of all of them between.
uint64_t HashOfFields(const std::function<void(FieldSink&)>& fields);

}  // namespace brenok

#endif  // BRENOK_PROJECT_CONTENT_HASH_H_
