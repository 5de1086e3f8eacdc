#ifndef BRENOK_ANALYSIS_PREFIX_H_
#define BRENOK_ANALYSIS_PREFIX_H_

#include <string>
#include <string_view>
#include <vector>

#include "analysis/nesting.h"

namespace brenok {

// The tree drawing between a report line's depth field and its text: one
// bar per enclosing level, then a corner run on lines that open, close or
// continue a block, or blanks on other lines.

// The characters of the tree drawing, in UTF-8; the folding pages find a
// line's block by its corner.
inline constexpr std::string_view kTreeBar = "\xE2\x94\x82";           // │
inline constexpr std::string_view kTreeOpenCorner = "\xE2\x94\x8C";    // ┌
inline constexpr std::string_view kTreeCloseCorner = "\xE2\x94\x94";   // └
inline constexpr std::string_view kTreeMiddleCorner = "\xE2\x94\x9C";  // ├

// "#4488CC" for even levels (0 included), "#CC8844" for odd ones.
std::string_view LevelColour(int level);

// The prefix of one line and what goes with it.
struct Prefix {
  int level = 0;   // the nesting level whose colour the corner takes
  int offset = 0;  // added to Depth for the depth field: 1 on closing lines
};

// Makes tree prefixes for one file. Bars are cut from one precomputed run,
// so a line costs time in proportion to its own prefix only; the prefixes
// of the shallow depths, which most lines have, are made once each.
class PrefixBuilder {
 public:
  // `max_depth` is the file's MaxDepth; `plain` chooses plain text or HTML.
  PrefixBuilder(int max_depth, bool plain);

  // Appends the prefix of a line of `kind` with Depth `depth` after it to
  // `out` and returns its level and offset.
  Prefix Build(LineKind kind, int depth, std::string& out);

  // Appends LevelBars(n): the bars of levels 1 to n, plain "│" or each in
  // its level's colour; nothing when n is 0 or below.
  void AppendBars(int n, std::string& out);

 private:
  // The prefixes kept of each kind: depths 0 .. kKeptDepths - 1.
  static constexpr int kKeptDepths = 64;
  struct Kept {
    bool made = false;
    Prefix prefix;
    std::string text;
  };
  // Build without the kept prefixes.
  Prefix Make(LineKind kind, int depth, std::string& out);

  int width_;  // MaxDepth + 2
  bool plain_;
  std::string bars_;  // the bars of levels 1 .. bars_levels_
  int bars_levels_ = 0;
  std::vector<Kept> kept_;  // kKeptDepths for each kind, made when first asked for
};

// The re-indentation of a line with a tree corner: its leading blanks become
// as many dashes, in plain form as they stand, in HTML form inside a font
// tag of the level's colour. Returns the new text and sets `markup` to the
// number of bytes at its start that are markup the program made (0 in plain
// form or when the line has no leading blank).
std::string MarkIndentation(std::string_view line, int level, bool plain, size_t& markup);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_PREFIX_H_
