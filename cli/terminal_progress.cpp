/*
 * Keeps a batch's state in a few counters and draws it by overwriting one terminal line. Starting
 * a file tries to draw at once, while progress reports and idle calls share one call counter that
 * lets through one attempt in 256. Both routes end in the same throttled step, which reads the
 * clock and decides whether to write.
 */
#include "cli/terminal_progress.h"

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

TerminalProgress::TerminalProgress(std::FILE* terminal, bool is_terminal, size_t file_count,
                                   Clock& clock)
    : terminal_(terminal), enabled_(is_terminal), file_count_(file_count), clock_(clock) {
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
  // 255 here makes the next increment 256, a multiple of kCallsPerLook.
  calls_ = kCallsPerLook - 1;  // look at the clock at the next call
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
  // Unsigned subtraction survives the wrap of the 32-bit tick count: from 4294967290 to 10 is 16
  // ms.
  if (static_cast<uint32_t>(now - start_) < kQuietStartMs ||
      (shown_ && static_cast<uint32_t>(now - last_draw_) < kRedrawEveryMs)) {
    return;
  }
  last_draw_ = now;
  shown_ = true;
  // Clearing to the end of the line removes leftovers of a longer previous text.
  std::fprintf(terminal_, "\r%zu/%zu files, %zu lines; file %zu: %s %d%%\033[K", files_done_,
               file_count_, lines_done_, files_done_ + 1, PhaseName(phase_),
               static_cast<int>(fraction_ * 100));
  std::fflush(terminal_);
}

void TerminalProgress::Erase() {
  if (!shown_) return;
  std::fputs("\r\033[K", terminal_);
  std::fflush(terminal_);
  shown_ = false;
}

}  // namespace brenok
