#include "analysis/line_format.h"

#include <algorithm>
#include <cstring>

#include "analysis/html_escape.h"
#include "platform/byte_search.h"

namespace brenok {
namespace {

// Writes `value` in decimal with zeros before it to at least `width`
// digits (at most 20) so that it ends just before `end`; returns where it
// begins.
char* PutPadded(unsigned long long value, size_t width, char* end) {
  // Two digits a step, from a table of the pairs 00 to 99.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445"
      "46"
      "47484950515253545556575859606162636465666768697071727374757677787980818283848586878889909192"
      "9394"
      "9596979899";
  char* first = end;
  while (value >= 100) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * value, 2);
  } else {
    *--first = static_cast<char>('0' + value);
  }
  while (static_cast<size_t>(end - first) < width) *--first = '0';
  return first;
}

// Writes `text` so that it ends just before `end`; returns where it begins.
char* Put(std::string_view text, char* end) {
  return static_cast<char*>(std::memcpy(end - text.size(), text.data(), text.size()));
}

// Writes the depth field so that it ends just before `end`; returns where
// it begins.
char* PutDepth(int depth, char* end) {
  const auto magnitude = depth < 0 ? 0ull - static_cast<unsigned long long>(depth)
                                   : static_cast<unsigned long long>(depth);
  char* first = PutPadded(magnitude, 2, end);
  if (depth < 0) *--first = '-';
  return first;
}

// Appends the number and depth fields of a report line, in the plain or
// the HTML form, at once: every report line begins with them. They are
// made from their end backwards in a buffer that holds the longest ones.
void AppendFields(size_t number, int depth, bool plain, std::string& out) {
  char buffer[96];
  char* const end = buffer + sizeof buffer;
  char* first = end;
  if (!plain) first = Put("</font>", first);
  first = PutDepth(depth, first);
  first = Put(plain ? ":" : ":</font><font color=GREEN>", first);
  first = PutPadded(number, 5, first);
  first = Put(plain ? " " : "<font color=BLUE> ", first);
  out.append(first, static_cast<size_t>(end - first));
}

constexpr std::string_view kGreen = "<font color=GREEN>";
constexpr std::string_view kFontEnd = "</font>";

// The characters of `text` from 1-based position `from` to before `to`,
// escaped except for the part that lies in the leading markup.
void AppendRange(std::string_view text, size_t markup, size_t from, size_t to, std::string& out) {
  const size_t begin = std::min(from - 1, text.size());
  const size_t end = std::min(to - 1, text.size());
  if (end <= begin) return;
  // With 20 bytes of markup, a range over offsets 10 to 30 keeps its first 10 bytes raw; one that
  // starts after the markup keeps none.
  const size_t kept = markup > begin ? std::min(markup, end) - begin : 0;
  AppendEscapedSource(text.substr(begin, end - begin), kept, out);
}

}  // namespace

void AppendEscapedSource(std::string_view text, size_t markup, std::string& out) {
  // The second substr would throw if its start lay past the end of the text.
  markup = std::min(markup, text.size());
  out.append(text.substr(0, markup));
  AppendHtmlText(text.substr(markup), out);
}

void FormatReportLine(const ReportLineParts& parts, bool plain, bool colour_comments,
                      std::string& out) {
  AppendFields(parts.number, parts.shown_depth, plain, out);
  if (plain) {
    out.append(parts.prefix);
    out.append(parts.text);
    return;
  }
  // The prefix is the program's own markup throughout.
  out.append(parts.prefix);

  const std::string_view text = parts.text;
  const size_t markup = parts.text_markup;
  const size_t npos_end = text.size() + 1;
  auto split_at = [&](size_t k) {
    AppendRange(text, markup, 1, k, out);
    out.append(kGreen);
    AppendRange(text, markup, k, npos_end, out);
    out.append(kFontEnd);
  };
  auto all_green = [&] {
    out.append(kGreen);
    AppendEscapedSource(text, markup, out);
    out.append(kFontEnd);
  };
  if (!colour_comments) {
    AppendEscapedSource(text, markup, out);
    return;
  }
  const bool block_open = parts.comment.BlockOpen;
  const bool lead = parts.comment.CommentLead;
  if (!block_open && !lead) {
    // Most lines hold no "/" at all, so no comment either.
    if (FindByte(text, '/') == std::string_view::npos) {
      AppendEscapedSource(text, markup, out);
      return;
    }
    if (size_t k = FindUnquoted(text, "//"); k > 0) {
      split_at(k);
      return;
    }
    const size_t open = FindUnquoted(text, "/*");
    if (open > 0 && FindUnquoted(text, "*/") > 0) {
      // head, the comment up to and including its first "*/", and the tail.
      const std::string_view part = text.substr(open - 1);
      // The tail starts two characters after the comment's "*/" (after the
      // first character when a "*/" stood only before the "/*").
      const size_t tail_from = open - 1 + FindUnquoted(part, "*/") + 2;
      AppendRange(text, markup, 1, open, out);
      out.append(kGreen);
      AppendRange(text, markup, open, tail_from, out);
      out.append(kFontEnd);
      AppendRange(text, markup, tail_from, npos_end, out);
      return;
    }
    AppendEscapedSource(text, markup, out);
  } else if (!block_open && lead) {
    if (size_t k = FindUnquoted(text, "//"); k > 0) {
      split_at(k);
    } else {
      all_green();
    }
  } else if (block_open && !lead) {
    if (size_t k = FindUnquoted(text, "/*"); k > 0) {
      split_at(k);
    } else {
      all_green();
    }
  } else {
    all_green();
  }
}

}  // namespace brenok
