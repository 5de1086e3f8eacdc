#include "project/content_hash.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace brenok {
namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kWordFactor = 0xC2B2AE3D27D4EB4Full;

uint64_t Mix(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 29);
}

// One word into a lane: one-to-one in the word (and in the lane). Two
// multiplications with a rotation between them, so that no difference in
// the word passes through to the lane unchanged by the lane's bits: with a
// single multiplication, a change of a word's top bit would change the
// lane by a fixed amount, which a change of the next word could undo.
uint64_t Round(uint64_t lane, uint64_t word) {
  lane += word * kWordFactor;
  lane = (lane << 31) | (lane >> 33);
  return lane * kMultiplier;
}

// Eight lanes, each taking every eighth word: their multiplications do not
// wait for one another.
void MixBlock(uint64_t (&lanes)[ContentHasher::kLanes], const char* block) {
  uint64_t words[ContentHasher::kLanes];
  std::memcpy(words, block, sizeof words);
  for (size_t k = 0; k < ContentHasher::kLanes; ++k) lanes[k] = Round(lanes[k], words[k]);
}

}  // namespace

ContentHasher::ContentHasher(uint64_t length) {
  uint64_t seed = 0xCBF29CE484222325ull ^ length;
  for (uint64_t& lane : lanes_) {
    seed = Mix(seed, 0x2545F4914F6CDD1Dull);
    lane = seed;
  }
}

void ContentHasher::Add(std::string_view piece) {
  if (held_ > 0) {
    const size_t taken = std::min(piece.size(), sizeof pending_ - held_);
    std::memcpy(pending_ + held_, piece.data(), taken);
    held_ += taken;
    piece.remove_prefix(taken);
    if (held_ < sizeof pending_) return;
    MixBlock(lanes_, pending_);
    held_ = 0;
  }
  size_t i = 0;
  for (; i + kBlock <= piece.size(); i += kBlock) MixBlock(lanes_, piece.data() + i);
  std::memcpy(pending_, piece.data() + i, piece.size() - i);
  held_ = piece.size() - i;
}

// The last bytes, fewer than a block: whole words into the lanes in turn,
// then what is left into the next; the joining of the lanes is one-to-one
// in each lane too, so a change of any one word changes the hash.
uint64_t ContentHasher::Finish() const {
  uint64_t lanes[kLanes];
  std::memcpy(lanes, lanes_, sizeof lanes);
  size_t i = 0, k = 0;
  for (; i + 8 <= held_; i += 8, ++k) {
    uint64_t word;
    std::memcpy(&word, pending_ + i, 8);
    lanes[k] = Round(lanes[k], word);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, pending_ + i, held_ - i);
  lanes[k] = Round(lanes[k], tail);
  uint64_t hash = lanes[0];
  for (k = 1; k < kLanes; ++k) hash = Mix(hash, lanes[k]);
  hash = (hash ^ (hash >> 31)) * kWordFactor;
  return hash ^ (hash >> 32);
}

uint64_t ContentHash(std::string_view bytes) {
  ContentHasher hasher(bytes.size());
  hasher.Add(bytes);
  return hasher.Finish();
}

namespace {

// A field's length, a ':' and the field, into `hash`.
class HashingSink final : public FieldSink {
 public:
  explicit HashingSink(std::function<void(std::string_view)> take) : take_(std::move(take)) {}
  void Add(std::string_view field) override {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, field.size());
    *result.ptr = ':';
    take_(std::string_view(digits, static_cast<size_t>(result.ptr + 1 - digits)));
    take_(field);
  }

 private:
  std::function<void(std::string_view)> take_;
};

}  // namespace

uint64_t HashOfFields(const std::function<void(FieldSink&)>& fields) {
  uint64_t length = 0;
  HashingSink count([&](std::string_view piece) { length += piece.size(); });
  fields(count);
  ContentHasher hasher(length);
  HashingSink hash([&](std::string_view piece) { hasher.Add(piece); });
  fields(hash);
  return hasher.Finish();
}

}  // namespace brenok
