/*
 * Turns a Manifest into lines of tab-separated fields and back, and hashes file contents so that
 * changes can be noticed. FormatManifest and ParseManifest must agree on the kind words, the
 * number of fields and their order; page and fn lines belong to the file or begun line above them.
 * Parsing is all or nothing: one malformed line makes the whole text no manifest. ContentHash runs
 * a ContentHasher over a single piece, so both give the same value for the same bytes.
 */
#include "cli/project_manifest.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace brenok {
namespace {

constexpr std::string_view kFirstLine = "brenok project report 2";
// The format before the "project" line: read the same way.
constexpr std::string_view kFirstFormat = "brenok project report 1";

// Tabs and line breaks would split a field or a line, and "%" must be escaped too or Unescaped
// could not tell it from an escape: "50%" becomes "50%25".
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '%':
        out.append("%25");
        break;
      case '\t':
        out.append("%09");
        break;
      case '\n':
        out.append("%0A");
        break;
      case '\r':
        out.append("%0D");
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// None when a "%" is not followed by two hex digits, as in "%2" or "%zz". Otherwise "%0A" gives 0
// * 16 + 10, a line feed.
std::optional<std::string> Unescaped(std::string_view text) {
  if (text.find('%') == text.npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

// True only when the whole text is one number that fits the type: "12x", an empty text, a leading
// space and an overflow all fail.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

void AppendField(std::string_view field, std::string& out) {
  // The tab goes before the field, so an empty field still counts as one when the line is split.
  out.push_back('\t');
  if (field.find_first_of("%\t\n\r") == field.npos) {
    out.append(field);
  } else {
    out.append(Escaped(field));
  }
}

// A tab and the decimal digits of `number`, written straight into `out`.
template <typename Number>
void AppendNumber(Number number, std::string& out) {
  // Room enough for 64-bit values, whose longest decimal form has 20 characters, sign included.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.push_back('\t');
  out.append(digits, result.ptr);
}

// A tab and the 16 lower-case hex digits of `hash`, leading zeros kept.
void AppendHash(uint64_t hash, std::string& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char digits[17];
  digits[0] = '\t';
  // Filled from the right, lowest four bits first: 0x2f puts "f" at 16, "2" at 15 and zeros before
  // them.
  for (int i = 16; i >= 1; --i, hash >>= 4) digits[i] = kDigits[hash & 15];
  out.append(digits, sizeof digits);
}

}  // namespace

bool IsInsideFolder(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
#ifdef _WIN32
  // On Windows a backslash also separates names and a colon can name a drive, so either could lead
  // out of the folder.
  if (relative.find_first_of("\\:") != relative.npos) return false;
#endif
  size_t start = 0;
  for (;;) {
    const size_t slash = relative.find('/', start);
    const std::string_view name =
        relative.substr(start, slash == relative.npos ? relative.npos : slash - start);
    // An empty name also comes from a doubled or final slash: "a//b" and "a/" are refused, "a/b"
    // is accepted.
    if (name.empty() || name == "." || name == "..") return false;
    if (slash == relative.npos) return true;
    start = slash + 1;
  }
}

namespace {

// Odd, so multiplying by it modulo 2^64 can be undone; Mix needs this to be one-to-one.
constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  // Multiplication carries changes only towards higher bits; the shift brings them back down to
  // the lower ones.
  return hash ^ (hash >> 29);
}

// Four lanes, each taking every fourth word: their multiplications do not
// wait for one another. Each step is one-to-one in the word it takes.
void MixBlock(uint64_t (&lanes)[4], const char* block) {
  uint64_t words[4];
  // Copied rather than cast, as the block may be unaligned. The words take the machine's byte
  // order, so the hash depends on it.
  std::memcpy(words, block, 32);
  for (int k = 0; k < 4; ++k) lanes[k] = Mix(lanes[k], words[k]);
}

}  // namespace

// The length is mixed in from the start because Finish pads the last bytes with zeros: without it,
// contents that differ only by a zero byte at the end could hash alike.
ContentHasher::ContentHasher(uint64_t length)
    : lanes_{0xCBF29CE484222325ull ^ length, 0x84222325CBF29CE4ull, 0x2545F4914F6CDD1Dull,
             0x27BB2EE687B0B0FDull} {}

// Blocks are cut at every 32 bytes of the joined text, wherever the pieces end. After pieces of 20
// and 50 bytes, 12 bytes of the second complete the first block, 32 make another and 6 are held.
void ContentHasher::Add(std::string_view piece) {
  if (held_ > 0) {
    const size_t taken = std::min(piece.size(), sizeof pending_ - held_);
    std::memcpy(pending_ + held_, piece.data(), taken);
    held_ += taken;
    piece.remove_prefix(taken);
    // The piece is used up and the block is still short, so the held bytes wait for the next Add.
    if (held_ < sizeof pending_) return;
    MixBlock(lanes_, pending_);
    held_ = 0;
  }
  size_t i = 0;
  for (; i + 32 <= piece.size(); i += 32) MixBlock(lanes_, piece.data() + i);
  std::memcpy(pending_, piece.data() + i, piece.size() - i);
  held_ = piece.size() - i;
}

// The last bytes, fewer than 32: whole words into the first lane, then
// what is left; the joining of the lanes is one-to-one too, so a change
// of any one word changes the hash.
uint64_t ContentHasher::Finish() const {
  // Works on a copy of the lanes, so calling Finish changes nothing in the hasher.
  uint64_t lanes[4] = {lanes_[0], lanes_[1], lanes_[2], lanes_[3]};
  size_t i = 0;
  // With 20 bytes held, two words go into the first lane and the last 4 bytes into tail.
  for (; i + 8 <= held_; i += 8) {
    uint64_t word;
    std::memcpy(&word, pending_ + i, 8);
    lanes[0] = Mix(lanes[0], word);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, pending_ + i, held_ - i);
  uint64_t hash = Mix(lanes[0], tail);
  for (int k = 1; k < 4; ++k) hash = Mix(hash, lanes[k]);
  return hash ^ (hash >> 32);
}

uint64_t ContentHash(std::string_view bytes) {
  ContentHasher hasher(bytes.size());
  hasher.Add(bytes);
  return hasher.Finish();
}

std::string FormatManifest(const Manifest& manifest) {
  // Only a guess to spare reallocations; a longer text still comes out whole.
  size_t estimate = 256 + manifest.options.size();
  for (const ManifestEntry& entry : manifest.entries) {
    estimate += 160 + entry.source_path.size() + 2 * entry.summary.relative.size() +
                entry.pages.size() * (8 + entry.summary.relative.size()) +
                48 * entry.summary.functions.size();
  }
  std::string out;
  out.reserve(estimate);
  out.append(kFirstLine);
  out.append("\noptions");
  AppendField(manifest.options, out);
  out.push_back('\n');
  // A key of 0 means not known, and leaving the line out reads back as 0.
  if (manifest.page_key != 0) {
    out.append("project");
    AppendHash(manifest.page_key, out);
    AppendNumber(manifest.page_size, out);
    out.push_back('\n');
  }
  for (const ManifestEntry& entry : manifest.entries) {
    const FileSummary& summary = entry.summary;
    out.append(entry.complete ? "file" : "begun");
    AppendNumber(entry.size, out);
    AppendNumber(entry.modified, out);
    AppendHash(entry.hash, out);
    AppendField(summary.language, out);
    AppendNumber(summary.lines, out);
    AppendNumber(summary.deepest, out);
    // The parser takes these four by position, as fields 6 to 9, so the order must change in both
    // places or in neither.
    for (const std::string* field :
         {&entry.source_path, &summary.relative, &summary.report_page, &summary.anchor_page}) {
      AppendField(*field, out);
    }
    out.push_back('\n');
    for (const std::string& page : entry.pages) {
      out.append("page");
      AppendField(page, out);
      out.push_back('\n');
    }
    for (const ProjectFunction& function : summary.functions) {
      out.append("fn");
      AppendNumber(function.number, out);
      AppendField(function.name, out);
      AppendField(function.type, out);
      out.append(function.anchored ? "\t1\n" : "\t0\n");
    }
  }
  return out;
}

std::optional<Manifest> ParseManifest(std::string_view text) {
  Manifest manifest;
  size_t start = 0;
  bool first = true;
  // The fields of one line after its kind, unescaped into `decoded` only
  // when they hold a '%': most lines of a large manifest need no copy.
  constexpr size_t kMostFields = 10;
  // Each view points into text or into decoded, whose strings later lines overwrite; field()
  // therefore copies what the manifest keeps.
  std::string_view fields[kMostFields];
  std::string decoded[kMostFields];
  const auto field = [&](size_t i) { return std::string(fields[i]); };
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == text.npos) return std::nullopt;  // a manifest ends each line
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != kFirstLine && line != kFirstFormat) return std::nullopt;
      first = false;
      continue;
    }
    size_t tab = line.find('\t');
    const std::string_view kind = line.substr(0, tab);
    size_t count = 0;
    while (tab != line.npos) {
      if (count == kMostFields) return std::nullopt;
      const size_t next = line.find('\t', tab + 1);
      std::string_view raw = line.substr(tab + 1, next == line.npos ? line.npos : next - tab - 1);
      // Decoded after the split at tabs, so a "%09" becomes a tab inside the value and not a new
      // field.
      if (raw.find('%') != raw.npos) {
        std::optional<std::string> plain = Unescaped(raw);
        if (!plain) return std::nullopt;
        decoded[count] = std::move(*plain);
        raw = decoded[count];
      }
      fields[count++] = raw;
      tab = next;
    }
    // The field count is part of each match, so a known kind with too few or too many fields falls
    // to the last branch and is refused.
    if (kind == "options" && count == 1) {
      manifest.options = field(0);
    } else if (kind == "project" && count == 2) {
      if (!ReadNumber(fields[0], manifest.page_key, 16) ||
          !ReadNumber(fields[1], manifest.page_size)) {
        return std::nullopt;
      }
    } else if ((kind == "file" || kind == "begun") && count == 10) {
      ManifestEntry entry;
      entry.complete = kind == "file";
      FileSummary& summary = entry.summary;
      if (!ReadNumber(fields[0], entry.size) || !ReadNumber(fields[1], entry.modified) ||
          !ReadNumber(fields[2], entry.hash, 16) || !ReadNumber(fields[4], summary.lines) ||
          !ReadNumber(fields[5], summary.deepest)) {
        return std::nullopt;
      }
      summary.language = field(3);
      entry.source_path = field(6);
      summary.relative = field(7);
      summary.report_page = field(8);
      summary.anchor_page = field(9);
      manifest.entries.push_back(std::move(entry));
    } else if (kind == "page" && count == 1 && !manifest.entries.empty()) {
      // Tested on the decoded name, so "%2E%2E" is refused just as ".." is.
      if (!IsInsideFolder(fields[0])) return std::nullopt;
      manifest.entries.back().pages.push_back(field(0));
    } else if (kind == "fn" && count == 4 && !manifest.entries.empty()) {
      ProjectFunction function;
      if (!ReadNumber(fields[0], function.number)) return std::nullopt;
      function.name = field(1);
      function.type = field(2);
      function.anchored = fields[3] == "1";
      manifest.entries.back().summary.functions.push_back(std::move(function));
    } else {
      return std::nullopt;
    }
  }
  // Reached without a first line only when the text is empty. The first line alone is a valid
  // manifest with no entries.
  if (first) return std::nullopt;
  return manifest;
}

}  // namespace brenok
