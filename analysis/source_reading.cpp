#include "analysis/source_reading.h"

#include <algorithm>
#include <string>

#include "analysis/options.h"
#include "analysis/scanning.h"
#include "platform/byte_search.h"

namespace brenok {

namespace {

constexpr std::string_view kNulOrCr("\0\r", 2);

// Turns the stored bytes of each line into a source line, one duty at a
// time: the text the bytes hold, the progress of the reading, the decoding,
// the cleaning of line ends and tabs, and the first-pass nesting.
class LineMaker {
 public:
  // `bytes` is the whole source.
  LineMaker(int tab, std::string_view bytes, CodePage& code_page, Feedback& feedback,
            SourceText& text, bool estimate_depth)
      : tab_(static_cast<size_t>(std::clamp(tab, 0, kMaxTabWidth))),
        estimate_depth_(estimate_depth),
        length_(bytes.size()),
        code_page_(code_page),
        feedback_(feedback),
        text_(text),
        // Most sources: one look at all of the bytes answers for every line
        // that is not cut, as a line end is ASCII in every code page.
        plain_source_(FindAnyByte(bytes, kNulOrCr) == std::string_view::npos &&
                      code_page.DecodesAsItself(bytes)) {}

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

}  // namespace

void ReadSourceLines(std::string_view bytes, int tab, CodePage& code_page, Feedback& feedback,
                     SourceText& text, bool estimate_depth) {
  LineMaker maker(tab, bytes, code_page, feedback, text, estimate_depth);
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t lf = FindByte(bytes, '\n', at);
    const size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    // The stored bytes of the line, its line end included: the first 1001.
    const bool whole = end - at <= kLineBufferSize;
    maker.Finish(bytes.substr(at, whole ? end - at : kLineBufferSize), whole);
    at = end;
  }
  feedback.ProgressBand(kBandRed, 1.0);
  text.MaxDepth = std::max(maker.max(), 2);
}

}  // namespace brenok
