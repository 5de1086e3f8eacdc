#include "analysis/source_reading.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "analysis/options.h"
#include "analysis/scanning.h"
#include "platform/byte_search.h"

namespace brenok {

namespace {

constexpr std::string_view kNulOrCr("\0\r", 2);

size_t TabWidth(int tab) { return static_cast<size_t>(std::clamp(tab, 0, kMaxTabWidth)); }

// Most sources: one look at all of the bytes answers for every line that
// is not cut, as a line end is ASCII in every code page.
bool ReadsAsItself(std::string_view bytes, CodePage& code_page) {
  return FindAnyByte(bytes, kNulOrCr) == std::string_view::npos && code_page.DecodesAsItself(bytes);
}

// Turns the stored bytes of each line into a source line, one duty at a
// time: the text the bytes hold, the progress of the reading, the decoding,
// the cleaning of line ends and tabs, and the first-pass nesting.
class LineMaker {
 public:
  // `bytes` is the whole source; `plain_source` whether it ReadsAsItself.
  LineMaker(int tab, std::string_view bytes, bool plain_source, CodePage& code_page,
            Feedback& feedback, SourceText& text, bool estimate_depth)
      : tab_(TabWidth(tab)),
        estimate_depth_(estimate_depth),
        length_(bytes.size()),
        code_page_(code_page),
        feedback_(feedback),
        text_(text),
        plain_source_(plain_source) {}

  // A line of a source read in place: `raw` is its stored bytes without
  // the line end, tabs not yet expanded (they change neither the nesting
  // nor the progress); `text` is where its text will stand.
  void FinishInPlace(std::string_view raw, std::string_view text) {
    CountRead(raw, false);
    text_.lines.AppendBorrowed(text);
    if (estimate_depth_) CountNesting(raw);
  }

  // `raw` is the stored bytes of the line, with its line end when it has
  // one; they outlive the source lines. `whole` when they are the whole
  // line, not cut at the length limit.
  void Finish(std::string_view raw, bool whole) {
    bool rare = false;
    bool as_itself = plain_source_ && whole;
    if (!as_itself) {
      raw = CutAtNul(raw, rare);
      as_itself = !rare && code_page_.DecodesAsItself(raw);
    }
    CountRead(raw, rare);
    std::string_view line;
    if (as_itself) {
      // Most lines: the bytes are the text, and only tabs may change it.
      line = WithoutLineEnd(raw);
      if (FindByte(line, '\t') == std::string_view::npos) {
        text_.lines.AppendBorrowed(line);
      } else {
        line = ExpandTabs(line);
        text_.lines.Append(line);
      }
    } else {
      line = Clean(Decode(raw));
      text_.lines.Append(line);
    }
    if (estimate_depth_) CountNesting(line);
  }

  int max() const { return max_; }

 private:
  // `raw` up to a NUL, which ends the line's text; `rare` when `raw` holds
  // a NUL or a CR (one search for both).
  static std::string_view CutAtNul(std::string_view raw, bool& rare) {
    const size_t at = FindAnyByte(raw, kNulOrCr);
    rare = at != std::string_view::npos;
    if (!rare) return raw;
    const size_t nul = FindByte(raw, '\0', at);
    return nul == std::string_view::npos ? raw : raw.substr(0, nul);
  }

  static std::string_view WithoutLineEnd(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
  }

  // Counts the text read (line ends and CRs are none) for the red band.
  void CountRead(std::string_view raw, bool rare) {
    const std::string_view text = WithoutLineEnd(raw);
    consumed_ += text.size();
    if (rare) consumed_ -= static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
    if (length_ > 0) {
      feedback_.ProgressBand(
          kBandRed, std::min(1.0, static_cast<double>(consumed_) / static_cast<double>(length_)));
    }
    feedback_.LetEventsRun();
  }

  // `raw` decoded into `decoded_`.
  std::string& Decode(std::string_view raw) {
    decoded_.clear();
    text_.undecodable_bytes += code_page_.Decode(raw, decoded_);
    return decoded_;
  }

  // `decoded` with no CR or LF left and tabs made spaces: the line end goes
  // first, then one search for the rest (rare).
  std::string_view Clean(std::string& decoded) {
    if (decoded.ends_with('\n')) decoded.pop_back();
    if (decoded.ends_with('\r')) decoded.pop_back();
    if (FindAnyByte(decoded, "\r\n\t") == std::string_view::npos) return decoded;
    std::erase_if(decoded, [](char c) { return c == '\r' || c == '\n'; });
    if (FindByte(decoded, '\t') == std::string_view::npos) return decoded;
    return ExpandTabs(decoded);
  }

  // `text` with each tab made `tab_` spaces, in `expanded_`; the text
  // between tabs is copied a run at a time, and so are the spaces of a run
  // of tabs (an indentation).
  std::string_view ExpandTabs(std::string_view text) {
    expanded_.clear();
    size_t from = 0;
    for (size_t tab = FindByte(text, '\t'); tab != std::string_view::npos;
         tab = FindByte(text, '\t', from)) {
      expanded_.append(text.substr(from, tab - from));
      from = tab + 1;
      while (from < text.size() && text[from] == '\t') ++from;
      expanded_.append(tab_ * (from - tab), ' ');
    }
    expanded_.append(text.substr(from));
    return expanded_;
  }

  // The first pass's nesting: at most one step each way per line, braces
  // in literals left out. Most lines hold no brace at all.
  void CountNesting(std::string_view line) {
    if (FindAnyByte(line, "{}") == std::string_view::npos) return;
    if (FindUnquoted(line, "{") > 0) ++count_;
    if (FindUnquoted(line, "}") > 0) --count_;
    max_ = std::max(max_, count_);
  }

  size_t tab_;
  const bool estimate_depth_;
  uint64_t length_;
  CodePage& code_page_;
  Feedback& feedback_;
  SourceText& text_;
  uint64_t consumed_ = 0;
  int count_ = 0;
  int max_ = 0;
  const bool plain_source_;  // no NUL or CR, and every byte reads as itself
  std::string decoded_;
  std::string expanded_;
};

// The end of the line that starts at `at` in `bytes`, after its LF.
size_t LineEnd(std::string_view bytes, size_t at) {
  const size_t lf = FindByte(bytes, '\n', at);
  return lf == std::string_view::npos ? bytes.size() : lf + 1;
}

// `text` without its LF, if it ends with one.
std::string_view WithoutLf(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  return text;
}

void ReadLines(std::string_view bytes, bool plain_source, int tab, CodePage& code_page,
               Feedback& feedback, SourceText& text, bool estimate_depth) {
  LineMaker maker(tab, bytes, plain_source, code_page, feedback, text, estimate_depth);
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = LineEnd(bytes, at);
    // The stored bytes of the line, its line end included: the first 1001.
    const bool whole = end - at <= kLineBufferSize;
    maker.Finish(bytes.substr(at, whole ? end - at : kLineBufferSize), whole);
    at = end;
  }
  feedback.ProgressBand(kBandRed, 1.0);
  text.MaxDepth = std::max(maker.max(), 2);
}

// Whether no line of `bytes` is cut at the length limit.
bool NoLineCut(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = LineEnd(bytes, at);
    if (end - at > kLineBufferSize) return false;
    at = end;
  }
  return true;
}

// Writes the text of the line stored at [start, end) of `data` (no LF, tabs
// not expanded) so that it ends at `out_end`, each tab made `width` blanks,
// from its last byte to its first. REQUIRES: out_end - (end - start) >=
// start, so that no byte is written before it is read.
void ExpandBackwards(char* data, size_t start, size_t end, size_t width, char* out_end) {
  while (end > start) {
    const size_t tab = std::string_view(data + start, end - start).rfind('\t');
    const size_t from = tab == std::string_view::npos ? start : start + tab + 1;
    const size_t run = end - from;
    out_end -= run;
    if (out_end != data + from) std::memmove(out_end, data + from, run);
    if (tab == std::string_view::npos) return;
    out_end -= width;
    std::memset(out_end, ' ', width);
    end = start + tab;
  }
}

}  // namespace

void ReadSourceLines(std::string_view bytes, int tab, CodePage& code_page, Feedback& feedback,
                     SourceText& text, bool estimate_depth) {
  ReadLines(bytes, ReadsAsItself(bytes, code_page), tab, code_page, feedback, text, estimate_depth);
}

void ReadOwnSourceLines(ReadBuffer& buffer, int tab, CodePage& code_page, Feedback& feedback,
                        SourceText& text, bool estimate_depth) {
  const std::string_view bytes = buffer.bytes();
  const bool plain_source = ReadsAsItself(bytes, code_page);
  const size_t width = TabWidth(tab);
  if (!plain_source || width == 0 || !NoLineCut(bytes)) {
    ReadLines(bytes, plain_source, tab, code_page, feedback, text, estimate_depth);
    return;
  }
  // Each line's text is placed where it ends up once every tab before it
  // has grown to `width` blanks; the buffer grows (before any line is a
  // view of it) by what the tabs add.
  const size_t size = bytes.size();
  const size_t grows = width - 1;
  const size_t tabs = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\t'));
  buffer.ReserveExactly(size + tabs * grows);
  char* data = buffer.data();
  const std::string_view source(data, size);
  LineMaker maker(tab, source, true, code_page, feedback, text, estimate_depth);
  size_t shift = 0;  // what the tabs of the lines so far add
  for (size_t at = 0; at < size;) {
    const size_t end = LineEnd(source, at);
    const std::string_view raw = WithoutLf(source.substr(at, end - at));
    const size_t line_tabs = static_cast<size_t>(std::count(raw.begin(), raw.end(), '\t'));
    maker.FinishInPlace(raw, std::string_view(data + at + shift, raw.size() + line_tabs * grows));
    shift += line_tabs * grows;
    at = end;
  }
  // From the last line to the first, each text to its place: a line's
  // place is never before its bytes, and the lines after it are done, so
  // nothing is written over before it is read.
  for (size_t end = size; end > 0;) {
    const size_t text_end = data[end - 1] == '\n' ? end - 1 : end;
    const size_t lf = std::string_view(data, text_end).rfind('\n');
    const size_t start = lf == std::string_view::npos ? 0 : lf + 1;
    const std::string_view raw(data + start, text_end - start);
    const size_t line_tabs = static_cast<size_t>(std::count(raw.begin(), raw.end(), '\t'));
    const size_t added = line_tabs * grows;
    shift -= added;
    if (shift > 0 || line_tabs > 0) {
      ExpandBackwards(data, start, text_end, width, data + start + shift + raw.size() + added);
    }
    end = start;
  }
  feedback.ProgressBand(kBandRed, 1.0);
  text.MaxDepth = std::max(maker.max(), 2);
}

}  // namespace brenok
