#ifndef BRENOK_FOLDVIEW_BLOCK_IDS_H_
#define BRENOK_FOLDVIEW_BLOCK_IDS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brenok {

// The nesting depth that an HTML report line carries in its depth field:
// the two characters after the first "=GREEN>", read as an optional minus
// sign and digits up to the first other character. No digits, and a line
// without "=GREEN>" (a directive line, an empty entry), give 0.
int ReadBlockDepth(std::string_view report_line);

// Numbers the source lines of a collapsible page as elements of the block
// tree, one line after the other in source order. An element's id is "mn"
// and the numbers of the element and of every element above it, four
// upper-case hexadecimal digits each, joined by "_"; its level is the number
// of groups. So the id of every descendant begins with the id of its
// ancestor, and a direct child has one group more.
//
// The opening and the closing line of a block at depth d are siblings at
// level d; the lines between them are their children at level d + 1.
class BlockNumbering {
 public:
  // The deepest level an id can have.
  static constexpr int kMaxLevel = 20;

  // Takes the next report line, updates the level counters by its depth and
  // its tree corner ("┌" opens, "└" closes, searched in the whole line) and
  // writes its id into `id`. Returns its level, or 0 for a line that gets no
  // id (depth 0 or less: a line outside every block); `id` is then empty.
  int Next(std::string_view report_line, std::string& id);

 private:
  // Add one to counter `k`, or set it to 0. An update of a counter outside
  // 1 ... kMaxLevel is left out.
  void Bump(int k);
  void Clear(int k);

  // counters_[k] numbers the level-k elements under the current level
  // k - 1 element; counters_[0] is never used.
  std::array<int32_t, kMaxLevel + 1> counters_{};
  // The id of the counters as they are, made a group at a time: a line
  // changes only the groups from its depth on.
  std::string id_;
  int groups_ = 0;  // the groups in id_
};

}  // namespace brenok

#endif  // BRENOK_FOLDVIEW_BLOCK_IDS_H_
