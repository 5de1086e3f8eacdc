#include "foldview/block_ids.h"

#include <algorithm>

#include "analysis/prefix.h"
#include "platform/byte_search.h"

namespace brenok {
namespace {

constexpr std::string_view kDepthMark = "=GREEN>";

void AppendHexGroup(int32_t value, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Only the last four digits of a counter above FFFF are written.
  const auto low = static_cast<uint32_t>(value) & 0xFFFFu;
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(low >> shift) & 0xFu]);
}

// The first kDepthMark of `line`, or npos. A report line of a source line
// in HTML form begins with its number field and then the depth field: the
// mark is then known to stand after the number's digits, with nothing
// before it that could be one. Any other line is searched.
size_t FindDepthMark(std::string_view line) {
  constexpr std::string_view kNumberStart = "<font color=BLUE> ";
  constexpr std::string_view kDepthStart = ":</font><font color=GREEN>";
  static_assert(kDepthStart.ends_with(kDepthMark));
  if (line.starts_with(kNumberStart)) {
    size_t i = kNumberStart.size();
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    if (line.substr(i).starts_with(kDepthStart)) return i + kDepthStart.size() - kDepthMark.size();
  }
  return FindBytes(line, kDepthMark);
}

}  // namespace

int ReadBlockDepth(std::string_view report_line) {
  const size_t mark = FindDepthMark(report_line);
  if (mark == std::string_view::npos) return 0;
  const std::string_view field = report_line.substr(mark + kDepthMark.size(), 2);
  size_t i = 0;
  const bool negative = !field.empty() && field[0] == '-';
  if (negative) ++i;
  int value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + (field[i] - '0');
  }
  return negative ? -value : value;
}

void BlockNumbering::Bump(int k) {
  if (k >= 1 && k <= kMaxLevel) ++counters_[k];
}

void BlockNumbering::Clear(int k) {
  if (k >= 1 && k <= kMaxLevel) counters_[k] = 0;
}

int BlockNumbering::Next(std::string_view report_line, std::string& id) {
  id.clear();
  const int depth = ReadBlockDepth(report_line);
  if (depth <= 0) return 0;

  // "┌" anywhere in the line opens, else "└" closes: one search finds the
  // first of the two, a second one (after a "└") looks for a later "┌".
  const size_t corner = FindEitherBytes(report_line, kTreeOpenCorner, kTreeCloseCorner);
  const bool opens = corner != std::string_view::npos &&
                     (report_line.substr(corner).starts_with(kTreeOpenCorner) ||
                      FindBytes(report_line, kTreeOpenCorner, corner + kTreeCloseCorner.size()) !=
                          std::string_view::npos);
  // The first counter the line changes.
  int changed = depth;
  if (opens) {
    Bump(depth);
  } else if (corner != std::string_view::npos) {
    Bump(depth);
    Clear(depth + 1);
  } else {
    Bump(depth + 1);
    changed = depth + 1;
  }

  // Groups 0 .. changed - 2 stand for counters the line left alone, all
  // non-zero when they were in the id; the rest are made again.
  int level = std::min(groups_, changed - 1);
  id_.resize(level == 0 ? 0 : 6 + 5 * static_cast<size_t>(level - 1));
  while (level < kMaxLevel && counters_[level + 1] != 0) {
    id_.append(level == 0 ? "mn" : "_");
    AppendHexGroup(counters_[level + 1], id_);
    ++level;
  }
  groups_ = level;
  id.assign(id_);
  return level;
}

}  // namespace brenok
