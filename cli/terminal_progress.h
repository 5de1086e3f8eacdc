#ifndef BRENOK_CLI_TERMINAL_PROGRESS_H_
#define BRENOK_CLI_TERMINAL_PROGRESS_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/feedback.h"

namespace brenok {

// One status line on a terminal, redrawn in place: ended by the escape
// sequence that clears the rest of the line where the terminal reads escape
// sequences, otherwise padded with blanks over what the last one showed.
class TerminalLine {
 public:
  TerminalLine(std::FILE* terminal, bool escapes) : terminal_(terminal), escapes_(escapes) {}
  // Draws `text` (ASCII, no line end) over the line.
  void Draw(std::string_view text);
  // Clears the line and leaves the cursor at its start, if it is shown.
  void Erase();

 private:
  std::FILE* terminal_;
  bool escapes_;
  bool shown_ = false;
  size_t width_ = 0;  // the columns the line shows
};

// The progress of a brenok-report batch as one line on a terminal: files
// done, lines done, and the phase of the current file. Shown only when the
// stream is a terminal and the batch has run for more than half a second,
// redrawn at most ten times a second, and erased before anything else is
// written to the stream and at the end.
class TerminalProgress final : public Feedback {
 public:
  // `escapes`: the terminal reads escape sequences (TerminalLine). `clock` is
  // not owned.
  TerminalProgress(std::FILE* terminal, bool is_terminal, bool escapes, size_t file_count,
                   Clock& clock);

  // The file numbered `index` (from 0) starts.
  void StartFile(size_t index);
  // The current file is done; `lines` of it were reported.
  void FinishFile(size_t lines);
  // For a project report, whose files are done by several jobs at once:
  // the line shows the share of the `total_bytes` of all its files done and
  // the lines per second instead of the phase of the current file.
  void CountBytes(uint64_t total_bytes);
  // A file of a project report is done: `lines` reported of its `bytes`.
  void FinishProjectFile(size_t lines, uint64_t bytes);
  // Erases the line if it is shown.
  void Erase();

  void ProgressBand(Rgb colour, double fraction) override;
  void LetEventsRun() override;

 private:
  void MaybeDraw();

  TerminalLine line_;
  bool enabled_;
  size_t file_count_;
  Clock& clock_;
  uint32_t start_ = 0;  // milliseconds on clock_
  uint32_t last_draw_ = 0;
  size_t files_done_ = 0;
  size_t lines_done_ = 0;
  Rgb phase_ = kBandRed;
  double fraction_ = 0;
  unsigned calls_ = 0;
  bool shown_ = false;
  bool count_bytes_ = false;
  uint64_t total_bytes_ = 0;
  uint64_t bytes_done_ = 0;
};

}  // namespace brenok

#endif  // BRENOK_CLI_TERMINAL_PROGRESS_H_
