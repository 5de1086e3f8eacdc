#include "analysis/source_reading.h"

#include <algorithm>
#include <string>

#include "analysis/options.h"
#include "analysis/scanning.h"
#include "platform/byte_search.h"

namespace brenok {

namespace {

constexpr std::string_view kNulOrCr("\0\r", 2);

// Turns the stored bytes of each line into a source line.
class LineMaker {
 public:
  LineMaker(int tab, uint64_t length, CodePage& code_page, Feedback& feedback, SourceText& text)
      : tab_(static_cast<size_t>(std::clamp(tab, 0, kMaxTabWidth))),
        length_(length),
        code_page_(code_page),
        feedback_(feedback),
        text_(text) {}

  // `raw` is the stored bytes of the line, with its line end when it has one.
  void Finish(std::string_view raw) {
    // One search for the rare bytes: a NUL ends the line's text, and a CR
    // before the line end is no text read.
    bool inner_cr = false;
    if (const size_t rare = FindAnyByte(raw, kNulOrCr); rare != std::string_view::npos) {
      if (size_t nul = FindByte(raw, '\0', rare); nul != std::string_view::npos) {
        raw = raw.substr(0, nul);
      }
      inner_cr = true;
    }
    // Line ends do not count as text read; most lines end in LF or CR LF only.
    std::string_view text = raw;
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    consumed_ += text.size();
    if (inner_cr) consumed_ -= static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
    decoded_.clear();
    text_.undecodable_bytes += code_page_.Decode(raw, decoded_);
    if (length_ > 0) {
      feedback_.ProgressBand(
          kBandRed, std::min(1.0, static_cast<double>(consumed_) / static_cast<double>(length_)));
    }
    feedback_.LetEventsRun();

    // No CR or LF stays in the line, and tabs become spaces: the line end
    // goes first, then one search for the rest (rare).
    if (decoded_.ends_with('\n')) decoded_.pop_back();
    if (decoded_.ends_with('\r')) decoded_.pop_back();
    std::string_view line = decoded_;
    if (FindAnyByte(decoded_, "\r\n\t") != std::string_view::npos) {
      std::erase_if(decoded_, [](char c) { return c == '\r' || c == '\n'; });
      line = decoded_;
      if (FindByte(decoded_, '\t') != std::string_view::npos) {
        ExpandTabs();
        line = expanded_;
      }
    }
    text_.lines.Append(line);

    if (FindUnquoted(line, "{") > 0) ++count_;
    if (FindUnquoted(line, "}") > 0) --count_;
    max_ = std::max(max_, count_);
  }

  int max() const { return max_; }

 private:
  // `expanded_` is `decoded_` with each tab made `tab_` spaces; the text
  // between tabs is copied a run at a time.
  void ExpandTabs() {
    const std::string_view text = decoded_;
    expanded_.clear();
    size_t from = 0;
    for (size_t tab = FindByte(text, '\t'); tab != std::string_view::npos;
         tab = FindByte(text, '\t', from)) {
      expanded_.append(text.substr(from, tab - from));
      expanded_.append(tab_, ' ');
      from = tab + 1;
    }
    expanded_.append(text.substr(from));
  }

  size_t tab_;
  uint64_t length_;
  CodePage& code_page_;
  Feedback& feedback_;
  SourceText& text_;
  uint64_t consumed_ = 0;
  int count_ = 0;
  int max_ = 0;
  std::string decoded_;
  std::string expanded_;
};

}  // namespace

void ReadSourceLines(std::string_view bytes, int tab, CodePage& code_page, Feedback& feedback,
                     SourceText& text) {
  LineMaker maker(tab, bytes.size(), code_page, feedback, text);
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t lf = FindByte(bytes, '\n', at);
    const size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    // The stored bytes of the line, its line end included: the first 1001.
    maker.Finish(bytes.substr(at, std::min(end - at, kLineBufferSize)));
    at = end;
  }
  feedback.ProgressBand(kBandRed, 1.0);
  text.MaxDepth = std::max(maker.max(), 2);
}

}  // namespace brenok
