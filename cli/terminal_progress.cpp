/*
 * Keeps one line of progress on a terminal while a batch runs. The reporting calls update counters
 * and the current phase, and MaybeDraw turns these into text only when output is enabled, the
 * quiet start has passed and the last drawing is old enough. ProgressBand and LetEventsRun share
 * one call counter and reach MaybeDraw once in 256 calls, while file starts and finished project
 * files go straight to it. CountBytes switches to the text with the byte share.
 */
#include "cli/terminal_progress.h"

#include <algorithm>

namespace brenok {
namespace {

constexpr uint32_t kQuietStartMs = 500;
constexpr uint32_t kRedrawEveryMs = 100;
// The clock is read once in this many calls: the analysis calls about
// twice per source line.
constexpr unsigned kCallsPerLook = 256;

const char* PhaseName(Rgb colour) {
  if (colour == kBandRed) return "reading";
  if (colour == kBandYellow) return "analysing";
  return "writing";
}

}  // namespace

void TerminalLine::Draw(std::string_view text) {
  std::string line = "\r";
  line.append(text);
  if (escapes_) {
    line.append("\033[K");
  } else if (text.size() < width_) {
    line.append(width_ - text.size(), ' ');
  }
  // Holds the widest text since the last erase: after 40 columns, a text of 30 is padded with 10
  // blanks and the width stays 40.
  width_ = std::max(width_, text.size());
  shown_ = true;
  std::fputs(line.c_str(), terminal_);
  std::fflush(terminal_);
}

void TerminalLine::Erase() {
  if (!shown_) return;
  const std::string line = escapes_ ? "\r\033[K" : "\r" + std::string(width_, ' ') + "\r";
  std::fputs(line.c_str(), terminal_);
  std::fflush(terminal_);
  shown_ = false;
  width_ = 0;
}

TerminalProgress::TerminalProgress(std::FILE* terminal, bool is_terminal, bool escapes,
                                   size_t file_count, Clock& clock)
    : line_(terminal, escapes), enabled_(is_terminal), file_count_(file_count), clock_(clock) {
  if (enabled_) start_ = last_draw_ = clock_.TickCount();
}

void TerminalProgress::StartFile(size_t index) {
  files_done_ = index;
  phase_ = kBandRed;
  fraction_ = 0;
  MaybeDraw();
}

void TerminalProgress::FinishFile(size_t lines) {
  lines_done_ += lines;
  files_done_ += 1;
  calls_ = kCallsPerLook - 1;  // look at the clock at the next call
}

void TerminalProgress::CountBytes(uint64_t total_bytes) {
  count_bytes_ = true;
  total_bytes_ = total_bytes;
}

void TerminalProgress::FinishProjectFile(size_t lines, uint64_t bytes) {
  lines_done_ += lines;
  bytes_done_ += bytes;
  files_done_ += 1;
  MaybeDraw();
}

void TerminalProgress::ProgressBand(Rgb colour, double fraction) {
  phase_ = colour;
  fraction_ = fraction;
  if (++calls_ % kCallsPerLook == 0) MaybeDraw();
}

void TerminalProgress::LetEventsRun() {
  if (++calls_ % kCallsPerLook == 0) MaybeDraw();
}

void TerminalProgress::MaybeDraw() {
  if (!enabled_) return;
  const uint32_t now = clock_.TickCount();
  // Unsigned subtraction survives the wrap of the 32-bit millisecond counter: a start at
  // 0xFFFFFF00 and a reading of 0x100 give 512 ms, so the line may be drawn.
  if (static_cast<uint32_t>(now - start_) < kQuietStartMs ||
      (shown_ && static_cast<uint32_t>(now - last_draw_) < kRedrawEveryMs)) {
    return;
  }
  last_draw_ = now;
  shown_ = true;
  char text[200];
  if (count_bytes_) {
    const int percent =
        total_bytes_ == 0 ? 100 : static_cast<int>(bytes_done_ * 100 / total_bytes_);
    const double seconds = static_cast<uint32_t>(now - start_) / 1000.0;
    std::snprintf(text, sizeof text, "%zu/%zu files, %zu lines (%d%% of the bytes), %.0f lines/s",
                  files_done_, file_count_, lines_done_, percent,
                  seconds > 0 ? static_cast<double>(lines_done_) / seconds : 0.0);
  } else {
    std::snprintf(text, sizeof text, "%zu/%zu files, %zu lines; file %zu: %s %d%%", files_done_,
                  file_count_, lines_done_, files_done_ + 1, PhaseName(phase_),
                  static_cast<int>(fraction_ * 100));
  }
  line_.Draw(text);
}

void TerminalProgress::Erase() {
  if (!shown_) return;
  line_.Erase();
  shown_ = false;
}

}  // namespace brenok
