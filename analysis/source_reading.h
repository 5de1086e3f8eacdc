#ifndef BRENOK_ANALYSIS_SOURCE_READING_H_
#define BRENOK_ANALYSIS_SOURCE_READING_H_

#include <cstddef>
#include <string_view>

#include "analysis/line_store.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "platform/read_buffer.h"

namespace brenok {

// The longest line kept, line end included; the rest of a longer line is
// read past and dropped.
inline constexpr size_t kLineBufferSize = 1001;

// The first pass over a source file: the lines and the estimated depth.
struct SourceText {
  // Line n at index n - 1: decoded, without CR and LF, tabs expanded. A line
  // that reads as its bytes are is a view of the source's own bytes.
  LineStore lines;
  int MaxDepth = 2;
  size_t undecodable_bytes = 0;  // bytes that did not decode in the code page
};

// Splits the bytes of a source file into `text`: lines end at LF; CR is dropped wherever it
// stands; a line keeps its first 1001 bytes and is cut at a NUL byte; each
// tab becomes `tab` blanks. A final LF ends the last line (no empty line
// follows it), and an empty source gives no line. Counts the first-pass
// nesting (at most one step per line each way, braces in literals left out)
// for MaxDepth, at least 2, unless `estimate_depth` is false (an analysis
// that finds the depth itself): MaxDepth is then 2. Draws the red band on
// `feedback`. The lines may be views of `bytes`, which must stay unchanged
// while `text` holds them.
void ReadSourceLines(std::string_view bytes, int tab, CodePage& code_page, Feedback& feedback,
                     SourceText& text, bool estimate_depth = true);

// As ReadSourceLines, for bytes that are the reader's own: when no line
// holds a NUL or a CR, every byte reads as itself and no line is cut, the
// tabs are expanded within `buffer` itself (grown by what they add) and
// every line is a view of it, so that the source is held once. The
// buffer's bytes are then the lines' storage, not the source; it must stay
// unchanged while `text` holds them (it may be moved).
void ReadOwnSourceLines(ReadBuffer& buffer, int tab, CodePage& code_page, Feedback& feedback,
                        SourceText& text, bool estimate_depth = true);

}  // namespace brenok

#endif  // BRENOK_ANALYSIS_SOURCE_READING_H_
