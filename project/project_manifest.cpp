#include "project/project_manifest.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace brenok {
namespace {

constexpr std::string_view kFirstLine = "brenok project report 7";
// The format before, without the record of the cross-references.
constexpr std::string_view kSixthFormat = "brenok project report 6";
// The format before, without the function index's key.
constexpr std::string_view kFifthFormat = "brenok project report 5";
// The format before, without the cross-references' lines.
constexpr std::string_view kFourthFormat = "brenok project report 4";
// The format before, without the pages' sizes.
constexpr std::string_view kThirdFormat = "brenok project report 3";
// The earlier formats, with a "fn" line for each function after its
// file's line, the summary's paths in the file line and each page on a
// line of its own; the first has no "project" line.
constexpr std::string_view kSecondFormat = "brenok project report 2";
constexpr std::string_view kFirstFormat = "brenok project report 1";
constexpr std::string_view kListsFirstLine = "brenok function lists 1";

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

template <typename Number>
bool ReadNumber(std::string_view text, Number& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Whether `c` is written percent-encoded: '%' and the control characters
// tab, line feed and carriage return (all below '&').
bool NeedsEscape(char c) { return c <= '%' && (c == '%' || c == '\t' || c == '\n' || c == '\r'); }

void AppendField(std::string_view field, std::string& out) {
  out.push_back('\t');
  if (std::none_of(field.begin(), field.end(), NeedsEscape)) {
    out.append(field);
  } else {
    out.append(Escaped(field));
  }
}

// A tab and the decimal digits of `number`, written straight into `out`.
template <typename Number>
void AppendNumber(Number number, std::string& out) {
  char digits[24];
  digits[0] = '\t';
  const auto result = std::to_chars(digits + 1, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

// A tab and the 16 lower-case hex digits of `hash`, leading zeros kept.
void AppendHash(uint64_t hash, std::string& out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  char digits[17];
  digits[0] = '\t';
  for (int i = 16; i >= 1; --i, hash >>= 4) digits[i] = kDigits[hash & 15];
  out.append(digits, sizeof digits);
}

}  // namespace

bool IsInsideFolder(std::string_view relative, PathRules rules) {
  if (relative.empty() || relative.front() == '/') return false;
  if (rules == PathRules::kWindows && relative.find_first_of("\\:") != relative.npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t slash = relative.find('/', start);
    const std::string_view name =
        relative.substr(start, slash == relative.npos ? relative.npos : slash - start);
    if (name.empty() || name == "." || name == "..") return false;
    if (slash == relative.npos) return true;
    start = slash + 1;
  }
}

std::string FormatManifest(const Manifest& manifest) {
  size_t estimate = 256 + manifest.options.size();
  for (const ManifestEntry& entry : manifest.entries) {
    estimate += 120 + entry.source_path.size();
    for (const std::string& page : entry.pages) estimate += 1 + page.size();
  }
  std::string out;
  out.reserve(estimate);
  out.append(kFirstLine);
  out.append("\noptions");
  AppendField(manifest.options, out);
  out.push_back('\n');
  if (manifest.page_key != 0) {
    out.append("project");
    AppendHash(manifest.page_key, out);
    AppendNumber(manifest.page_size, out);
    out.push_back('\n');
  }
  if (manifest.index_key != 0) {
    out.append("index");
    AppendHash(manifest.index_key, out);
    out.push_back('\n');
  }
  if (manifest.record_hash != 0) {
    out.append("references");
    AppendHash(manifest.record_hash, out);
    AppendNumber(manifest.record_size, out);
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
    AppendNumber(entry.function_count, out);
    AppendHash(entry.functions_hash, out);
    AppendHash(entry.stamp, out);
    AppendField(entry.source_path, out);
    const bool sized = entry.page_sizes.size() == entry.pages.size();
    for (size_t i = 0; i < entry.pages.size(); ++i) {
      AppendField(entry.pages[i], out);
      AppendNumber(sized ? entry.page_sizes[i] : 0, out);
    }
    out.push_back('\n');
    if (entry.links_key != 0) {
      out.append("links");
      AppendHash(entry.links_key, out);
      out.push_back('\n');
    }
  }
  for (size_t i = 0; i < manifest.xref_pages.size(); ++i) {
    out.append("xref");
    AppendField(manifest.xref_pages[i], out);
    AppendNumber(i < manifest.xref_sizes.size() ? manifest.xref_sizes[i] : 0, out);
    out.push_back('\n');
  }
  return out;
}

namespace {

// The lines of a manifest or function-list file, each split at its tabs
// into its kind and fields; the fields are unescaped into `decoded` only
// when they hold a '%': most lines of a large file need no copy.
class LineReader {
 public:
  static constexpr size_t kMostFields = 24;

  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line; false at the end, and with `broken` set when the text
  // is not lines of fields.
  bool Next() {
    if (start_ >= text_.size()) return false;
    const size_t end = text_.find('\n', start_);
    if (end == text_.npos) return Fail();  // each line ends in a line break
    const char* const line = text_.data() + start_;
    const size_t length = end - start_;
    start_ = end + 1;
    // One pass over the line for its tabs and for the '%' that only an
    // escaped field holds.
    count_ = 0;
    bool field = false;  // past the kind
    size_t from = 0;
    bool escaped = false;
    for (size_t i = 0;; ++i) {
      if (i < length && line[i] != '\t') {
        escaped = escaped || line[i] == '%';
        continue;
      }
      const std::string_view text(line + from, i - from);
      if (!field) {
        kind_ = text;
        field = true;
      } else if (!Take(text, escaped)) {
        return Fail();
      }
      if (i == length) return true;
      from = i + 1;
      escaped = false;
    }
  }

  bool broken() const { return broken_; }
  std::string_view kind() const { return kind_; }
  size_t count() const { return count_; }
  std::string_view operator[](size_t i) const { return fields_[i]; }
  std::string Text(size_t i) const { return std::string(fields_[i]); }

 private:
  bool Fail() {
    broken_ = true;
    return false;
  }

  // The next field, unescaped when it holds a '%'.
  bool Take(std::string_view raw, bool escaped) {
    if (count_ == kMostFields) return false;
    if (escaped) {
      std::optional<std::string> plain = Unescaped(raw);
      if (!plain) return false;
      decoded_[count_] = std::move(*plain);
      raw = decoded_[count_];
    }
    fields_[count_++] = raw;
    return true;
  }

  std::string_view text_;
  size_t start_ = 0;
  bool broken_ = false;
  std::string_view kind_;
  size_t count_ = 0;
  std::string_view fields_[kMostFields];
  std::string decoded_[kMostFields];
};

// The function of a "fn" line (number, name, type, anchored); false when
// the line is not one.
bool ReadFunction(const LineReader& line, ProjectFunction& function) {
  if (line.kind() != "fn" || line.count() != 4 || !ReadNumber(line[0], function.number)) {
    return false;
  }
  function.name = line.Text(1);
  function.type = line.Text(2);
  function.anchored = line[3] == "1";
  return true;
}

// No more pages to a source than a file line of the current format can
// hold with their sizes, so that what is read is written back whole.
constexpr size_t kMostPages = (LineReader::kMostFields - 10) / 2;

// A file line of the current format: size, time, hash, language, lines,
// deepest nesting, the functions' number and hash, the change stamp, the
// source path, then its pages, each followed by its size when `sized`.
bool ReadFileLine(const LineReader& line, bool sized, PathRules rules, ManifestEntry& entry) {
  if (line.count() < 10 || (sized && (line.count() - 10) % 2 != 0) ||
      (!sized && line.count() - 10 > kMostPages)) {
    return false;
  }
  FileSummary& summary = entry.summary;
  if (!ReadNumber(line[0], entry.size) || !ReadNumber(line[1], entry.modified) ||
      !ReadNumber(line[2], entry.hash, 16) || !ReadNumber(line[4], summary.lines) ||
      !ReadNumber(line[5], summary.deepest) || !ReadNumber(line[6], entry.function_count) ||
      !ReadNumber(line[7], entry.functions_hash, 16) || !ReadNumber(line[8], entry.stamp, 16)) {
    return false;
  }
  summary.language = line.Text(3);
  entry.source_path = line.Text(9);
  for (size_t i = 10; i < line.count(); i += sized ? 2 : 1) {
    if (!IsInsideFolder(line[i], rules)) return false;
    entry.pages.push_back(line.Text(i));
    if (!sized) continue;
    uint64_t size = 0;
    if (!ReadNumber(line[i + 1], size)) return false;
    entry.page_sizes.push_back(size);
  }
  // An empty list needs no list file.
  entry.functions_read = entry.function_count == 0 && entry.functions_hash == FunctionListHash({});
  return true;
}

// A file line of the earlier formats: size, time, hash, language, lines,
// deepest nesting, source path, then the summary's three paths.
bool ReadEarlierFileLine(const LineReader& line, ManifestEntry& entry) {
  if (line.count() != 10) return false;
  FileSummary& summary = entry.summary;
  if (!ReadNumber(line[0], entry.size) || !ReadNumber(line[1], entry.modified) ||
      !ReadNumber(line[2], entry.hash, 16) || !ReadNumber(line[4], summary.lines) ||
      !ReadNumber(line[5], summary.deepest)) {
    return false;
  }
  summary.language = line.Text(3);
  entry.source_path = line.Text(6);
  summary.relative = line.Text(7);
  summary.report_page = line.Text(8);
  summary.anchor_page = line.Text(9);
  entry.functions_read = true;
  return true;
}

// Which format a manifest's lines are read in.
struct ManifestFormat {
  bool earlier = false;   // the first two, with "page" and "fn" lines
  bool current = false;   // with the cross-references' lines
  bool indexed = false;   // with the function index's key
  bool recorded = false;  // with the record of the cross-references
  bool sized = false;     // with the pages' sizes
  PathRules rules{};      // what a page's path may hold
};

// Reads one line of a manifest into `manifest`; false when the line is
// not one of the format.
bool ReadManifestLine(const LineReader& line, const ManifestFormat& format, Manifest& manifest) {
  const std::string_view kind = line.kind();
  if (kind == "options" && line.count() == 1) {
    manifest.options = line.Text(0);
    return true;
  }
  if (kind == "project" && line.count() == 2) {
    return ReadNumber(line[0], manifest.page_key, 16) && ReadNumber(line[1], manifest.page_size);
  }
  if (format.indexed && kind == "index" && line.count() == 1) {
    return ReadNumber(line[0], manifest.index_key, 16);
  }
  if (format.recorded && kind == "references" && line.count() == 2) {
    return ReadNumber(line[0], manifest.record_hash, 16) &&
           ReadNumber(line[1], manifest.record_size);
  }
  if (kind == "file" || kind == "begun") {
    ManifestEntry entry;
    entry.complete = kind == "file";
    if (!(format.earlier ? ReadEarlierFileLine(line, entry)
                         : ReadFileLine(line, format.sized, format.rules, entry))) {
      return false;
    }
    manifest.entries.push_back(std::move(entry));
    return true;
  }
  if (format.current && kind == "links" && line.count() == 1 && !manifest.entries.empty()) {
    return ReadNumber(line[0], manifest.entries.back().links_key, 16);
  }
  if (format.current && kind == "xref" && line.count() == 2) {
    uint64_t size = 0;
    if (!IsInsideFolder(line[0], format.rules) || !ReadNumber(line[1], size)) return false;
    manifest.xref_pages.push_back(line.Text(0));
    manifest.xref_sizes.push_back(size);
    return true;
  }
  if (format.earlier && kind == "page" && line.count() == 1 && !manifest.entries.empty()) {
    std::vector<std::string>& pages = manifest.entries.back().pages;
    if (!IsInsideFolder(line[0], format.rules) || pages.size() == kMostPages) return false;
    pages.push_back(line.Text(0));
    return true;
  }
  if (format.earlier && kind == "fn" && !manifest.entries.empty()) {
    ProjectFunction function;
    if (!ReadFunction(line, function)) return false;
    manifest.entries.back().summary.functions.push_back(std::move(function));
    return true;
  }
  return false;
}

}  // namespace

std::optional<Manifest> ParseManifest(std::string_view text, PathRules rules,
                                      size_t* damaged_line) {
  size_t line_number = 1;
  const auto refused = [&]() -> std::optional<Manifest> {
    if (damaged_line) *damaged_line = line_number;
    return std::nullopt;
  };
  const size_t head = text.find('\n');
  if (head == text.npos) return refused();
  const std::string_view first = text.substr(0, head);
  ManifestFormat format;
  format.earlier = first == kSecondFormat || first == kFirstFormat;
  format.recorded = first == kFirstLine;
  format.indexed = format.recorded || first == kSixthFormat;
  format.current = format.indexed || first == kFifthFormat;
  format.sized = format.current || first == kFourthFormat;
  format.rules = rules;
  const bool earlier = format.earlier;
  if (!format.sized && first != kThirdFormat && !earlier) return refused();
  Manifest manifest;
  // About one entry a line in the current format.
  if (!earlier)
    manifest.entries.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
  LineReader line(text.substr(head + 1));
  while (line.Next()) {
    ++line_number;
    if (!ReadManifestLine(line, format, manifest)) return refused();
  }
  if (line.broken()) {
    ++line_number;  // the line that could not be read
    return refused();
  }
  if (earlier) {
    // The page key of an earlier format was made another way.
    manifest.page_key = 0;
    for (ManifestEntry& entry : manifest.entries) {
      entry.function_count = entry.summary.functions.size();
      entry.functions_hash = FunctionListHash(entry.summary.functions);
    }
  }
  return manifest;
}

Manifest SalvageManifest(std::string_view text, PathRules rules) {
  Manifest salvaged;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("xref\t")) {
      // A cross-reference page's line alone: its page is brenok's.
      std::string alone(kFirstLine);
      alone.append("\n").append(line).append("\n");
      if (std::optional<Manifest> read = ParseManifest(alone, rules)) {
        for (std::string& page : read->xref_pages) salvaged.xref_pages.push_back(std::move(page));
        for (const uint64_t size : read->xref_sizes) salvaged.xref_sizes.push_back(size);
      }
      continue;
    }
    if (!line.starts_with("file\t") && !line.starts_with("begun\t")) continue;
    // The line alone, as each format with file lines would hold it.
    for (const std::string_view format : {kFirstLine, kThirdFormat}) {
      std::string alone(format);
      alone.append("\n").append(line).append("\n");
      std::optional<Manifest> read = ParseManifest(alone, rules);
      if (!read || read->entries.size() != 1) continue;
      salvaged.entries.push_back(std::move(read->entries.front()));
      salvaged.entries.back().complete = false;  // nothing of it is to be trusted
      break;
    }
  }
  return salvaged;
}

uint64_t FunctionListHash(const std::vector<ProjectFunction>& functions) {
  return HashOfFields([&](FieldSink& sink) {
    for (const ProjectFunction& function : functions) {
      sink.AddNumber(function.number);
      sink.Add(function.name);
      sink.Add(function.type);
      sink.Add(function.anchored ? "1" : "0");
    }
  });
}

std::string FormatFunctionLists(const std::vector<const std::vector<ProjectFunction>*>& lists) {
  std::string out(kListsFirstLine);
  out.push_back('\n');
  std::unordered_map<uint64_t, bool> written;
  for (const std::vector<ProjectFunction>* functions : lists) {
    if (functions->empty()) continue;
    const uint64_t hash = FunctionListHash(*functions);
    if (!written.emplace(hash, true).second) continue;
    out.append("list");
    AppendHash(hash, out);
    AppendNumber(functions->size(), out);
    out.push_back('\n');
    for (const ProjectFunction& function : *functions) {
      out.append("fn");
      AppendNumber(function.number, out);
      AppendField(function.name, out);
      AppendField(function.type, out);
      out.append(function.anchored ? "\t1\n" : "\t0\n");
    }
  }
  return out;
}

std::optional<std::unordered_map<uint64_t, std::vector<ProjectFunction>>> ParseFunctionLists(
    std::string_view text) {
  const size_t head = text.find('\n');
  if (head == text.npos || text.substr(0, head) != kListsFirstLine) return std::nullopt;
  std::unordered_map<uint64_t, std::vector<ProjectFunction>> lists;
  LineReader line(text.substr(head + 1));
  // The list being read, its hash and its length as recorded.
  std::vector<ProjectFunction>* open = nullptr;
  uint64_t hash = 0;
  size_t length = 0;
  const auto close = [&] {
    if (open && (open->size() != length || FunctionListHash(*open) != hash)) lists.erase(hash);
    open = nullptr;
  };
  while (line.Next()) {
    if (line.kind() == "list" && line.count() == 2) {
      close();
      if (!ReadNumber(line[0], hash, 16) || !ReadNumber(line[1], length)) return std::nullopt;
      auto [it, fresh] = lists.try_emplace(hash);
      if (!fresh) return std::nullopt;
      open = &it->second;
    } else if (open) {
      ProjectFunction function;
      if (!ReadFunction(line, function)) return std::nullopt;
      open->push_back(std::move(function));
    } else {
      return std::nullopt;
    }
  }
  if (line.broken()) return std::nullopt;
  close();
  return lists;
}

}  // namespace brenok
