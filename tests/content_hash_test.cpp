#include "project/content_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace brenok {
namespace {

TEST(ContentHash, SeesEveryByte) {
  const std::string text = "int main(void) {\n  return 0;\n}\n";
  EXPECT_EQ(ContentHash(text), ContentHash(std::string(text)));
  for (size_t i = 0; i < text.size(); ++i) {
    std::string changed = text;
    changed[i] ^= 1;
    EXPECT_NE(ContentHash(changed), ContentHash(text)) << i;
  }
  // Past the lanes' first block: every byte of the blocks, of the words
  // after them and of the tail counts, and so does where it stands.
  const std::string longer = text + text + text + "// 3 more words\n";
  ASSERT_GT(longer.size(), ContentHasher::kBlock);
  ASSERT_EQ(longer.size() % ContentHasher::kBlock % 8, 5u);
  for (size_t i = 0; i < longer.size(); ++i) {
    std::string changed = longer;
    changed[i] ^= 0x80;
    EXPECT_NE(ContentHash(changed), ContentHash(longer)) << i;
  }
  std::string swapped = longer;
  std::swap(swapped[0], swapped[8]);
  EXPECT_NE(ContentHash(swapped), ContentHash(longer));
  EXPECT_NE(ContentHash(text + '\0'), ContentHash(text));
  EXPECT_NE(ContentHash(""), ContentHash(std::string(1, '\0')));
}

// A change of a word's top bit must not pass through its lane's step as a
// fixed change that a change of one or two bits of the lane's next word
// could undo (as it would through a single multiplication).
TEST(ContentHash, ChangesOfTwoWordsOfALaneDoNotCancel) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "if (x) { y[" + std::to_string(i) + "] = 1; }\n";
  ASSERT_GE(text.size(), 2 * ContentHasher::kBlock);
  const uint64_t hash = ContentHash(text);
  for (const size_t word : {size_t{0}, ContentHasher::kBlock - 8}) {
    std::string first = text;
    first[word + 7] ^= '\x80';
    const size_t next = word + ContentHasher::kBlock;
    for (int bit = 0; bit < 64; ++bit) {
      for (int other = bit; other < 64; ++other) {
        std::string changed = first;
        changed[next + bit / 8] ^= static_cast<char>(1 << (bit % 8));
        if (other != bit) changed[next + other / 8] ^= static_cast<char>(1 << (other % 8));
        ASSERT_NE(ContentHash(changed), hash) << word << " " << bit << " " << other;
      }
    }
  }
}

// The hashes are kept in manifests: another value for the same bytes makes
// every report of every folder be written anew once. (Change them only
// with the hash itself.)
TEST(ContentHash, ValuesStayWhatManifestsHold) {
  const auto pattern = [](size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 24);
    }
    return bytes;
  };
  const struct {
    size_t size;
    uint64_t hash;
  } cases[] = {
      {0, 0x8fda751d447eb4b3ull},    {1, 0xc2dd12c28e715894ull},      {7, 0x0397b7a155146f58ull},
      {8, 0xa5d93e8a35d1a10cull},    {63, 0xe72811b3ccec6aa7ull},     {64, 0xeb2b9db458f363f1ull},
      {65, 0x96271ae4337b1055ull},   {127, 0x0e6b2fb76242e0abull},    {128, 0x0c17f4fc8d707274ull},
      {1000, 0xad8316cc5b350987ull}, {100000, 0xeda2062f593c51c4ull},
  };
  for (const auto& c : cases) EXPECT_EQ(ContentHash(pattern(c.size)), c.hash) << c.size;
}

// The hash of text given in pieces is the hash of the text, wherever it is
// cut: in a block, at its end, in the words or the tail after the blocks,
// into empty pieces, and into pieces of one byte.
TEST(ContentHash, OfPiecesIsTheHashOfTheirText) {
  std::string text;
  for (int i = 0; i < 13; ++i) text += "line " + std::to_string(i * 7919) + ";\n";
  ASSERT_GT(text.size(), 100u);
  ASSERT_NE(text.size() % 32, 0u);
  const uint64_t whole = ContentHash(text);
  for (size_t first = 0; first <= text.size(); ++first) {
    for (const size_t second : {first, first + 1, first + 31, first + 32, first + 33}) {
      const size_t cut = std::min(second, text.size());
      ContentHasher hasher(text.size());
      hasher.Add(std::string_view(text).substr(0, first));
      hasher.Add("");
      hasher.Add(std::string_view(text).substr(first, cut - first));
      hasher.Add(std::string_view(text).substr(cut));
      ASSERT_EQ(hasher.Finish(), whole) << first << " " << cut;
    }
  }
  ContentHasher bytes(text.size());
  for (const char c : text) bytes.Add(std::string_view(&c, 1));
  EXPECT_EQ(bytes.Finish(), whole);
  EXPECT_EQ(ContentHasher(0).Finish(), ContentHash(""));
  // The length counts: the same pieces under another length differ.
  ContentHasher other(text.size() + 1);
  other.Add(text);
  EXPECT_NE(other.Finish(), whole);
}

}  // namespace
}  // namespace brenok
