/*
 * Draws the tree in front of a report line from the line's kind and the depth after it. Build
 * takes shallow depths from a table that Make fills on first use and sends other depths straight
 * to Make, which puts out bars and then a corner run or blanks. AppendBars grows one shared string
 * of bars and copies its leading part. MarkIndentation works apart from the builder, turning
 * leading blanks into dashes.
 */
#include "analysis/prefix.h"

#include <algorithm>

namespace brenok {
namespace {

// A corner run of length n: the corner and dashes, at most `cap` characters
// in all (the length of the run's fixed text).
void AppendRun(std::string_view corner, int cap, int n, std::string& out) {
  if (n <= 0) return;
  out.append(corner);
  out.append(static_cast<size_t>(std::min(n, cap) - 1), '-');
}

}  // namespace

std::string_view LevelColour(int level) { return level % 2 == 0 ? "#4488CC" : "#CC8844"; }

PrefixBuilder::PrefixBuilder(int max_depth, bool plain) : width_(max_depth + 2), plain_(plain) {}

void PrefixBuilder::AppendBars(int n, std::string& out) {
  if (n <= 0) return;
  while (bars_levels_ < n) {
    ++bars_levels_;
    if (plain_) {
      bars_.append(kTreeBar);
    } else {
      bars_.append("<font color=").append(LevelColour(bars_levels_)).append(">");
      bars_.append(kTreeBar).append("</font>");
    }
  }
  // Every bar has the same length in either form.
  const size_t bar_size = bars_.size() / static_cast<size_t>(bars_levels_);
  out.append(bars_, 0, bar_size * static_cast<size_t>(n));
}

Prefix PrefixBuilder::Build(LineKind kind, int depth, std::string& out) {
  if (depth < 0 || depth >= kKeptDepths) return Make(kind, depth, out);
  if (kept_.empty()) kept_.resize(4 * kKeptDepths);
  // The table holds one block of 64 depths per kind: Close at depth 3 is entry 2 * 64 + 3 = 131.
  // The range check above keeps a depth from reaching into another kind's block.
  Kept& kept = kept_[static_cast<size_t>(kind) * kKeptDepths + static_cast<size_t>(depth)];
  if (!kept.made) {
    kept.prefix = Make(kind, depth, kept.text);
    kept.made = true;
  }
  out.append(kept.text);
  return kept.prefix;
}

Prefix PrefixBuilder::Make(LineKind kind, int depth, std::string& out) {
  const int d = depth;
  if (kind == LineKind::Plain) {
    AppendBars(d, out);
    const int run = width_ - d;
    if (run > 0) out.append(static_cast<size_t>(std::min(run, 44)), ' ');
    return {d + 1, 0};
  }
  Prefix prefix;
  int run = 0;
  std::string_view corner;
  int cap = 37;
  switch (kind) {
    case LineKind::Open:
      AppendBars(d - 1, out);
      prefix = {d, 0};
      run = width_ - d;
      corner = kTreeOpenCorner;
      break;
    case LineKind::Close:
      AppendBars(d, out);
      // The depth is already lowered here, so the closed block stood at d + 1. A line opening from
      // 1 to 2 has level 2 after one bar; its closing line, with d = 1, gets the same, so both
      // corners agree in column and colour.
      prefix = {d + 1, 1};
      run = width_ - d - 1;
      corner = kTreeCloseCorner;
      break;
    default:  // Middle
      AppendBars(d - 1, out);
      prefix = {d, 0};
      run = width_ - d;
      corner = kTreeMiddleCorner;
      cap = 36;
      break;
  }
  if (plain_) {
    AppendRun(corner, cap, run, out);
  } else {
    out.append("<font color=").append(LevelColour(prefix.level)).append(">");
    AppendRun(corner, cap, run, out);
    out.append("</font>");
  }
  return prefix;
}

std::string MarkIndentation(std::string_view line, int level, bool plain, size_t& markup) {
  markup = 0;
  // A line of blanks alone gives npos, which the minimum turns into the whole length.
  const size_t blanks = std::min(line.find_first_not_of(' '), line.size());
  if (blanks == 0) return std::string(line);
  std::string out;
  out.reserve(line.size() + 32);
  if (!plain) out.append("<font color=").append(LevelColour(level)).append(">");
  out.append(blanks, '-');
  if (!plain) {
    out.append("</font>");
    markup = out.size();
  }
  out.append(line.substr(blanks));
  return out;
}

}  // namespace brenok
