#include "cli/project_manifest.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace brenok {
namespace {

constexpr std::string_view kFirstLine = "brenok project report 1";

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

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == line.npos ? line.npos : tab - start));
    if (tab == line.npos) return fields;
    start = tab + 1;
  }
}

template <typename Number>
bool ReadNumber(std::string_view text, Number& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

void AppendField(std::string_view field, std::string& out) {
  out.push_back('\t');
  if (field.find_first_of("%\t\n\r") == field.npos) {
    out.append(field);
  } else {
    out.append(Escaped(field));
  }
}

}  // namespace

bool IsInsideFolder(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
#ifdef _WIN32
  if (relative.find_first_of("\\:") != relative.npos) return false;
#endif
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

uint64_t ContentHash(std::string_view bytes) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  uint64_t hash = 0xCBF29CE484222325ull ^ bytes.size();
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  hash = (hash ^ tail) * kMultiplier;
  return hash ^ (hash >> 32);
}

std::string FormatManifest(const Manifest& manifest) {
  std::string out(kFirstLine);
  out.append("\noptions");
  AppendField(manifest.options, out);
  out.push_back('\n');
  char hash[17];
  for (const ManifestEntry& entry : manifest.entries) {
    const FileSummary& summary = entry.summary;
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(entry.hash));
    out.append(entry.complete ? "file" : "begun");
    for (const std::string& field :
         {std::to_string(entry.size), std::to_string(entry.modified), std::string(hash),
          summary.language, std::to_string(summary.lines), std::to_string(summary.deepest),
          entry.source_path, summary.relative, summary.report_page, summary.anchor_page}) {
      AppendField(field, out);
    }
    out.push_back('\n');
    for (const std::string& page : entry.pages) {
      out.append("page");
      AppendField(page, out);
      out.push_back('\n');
    }
    for (const ProjectFunction& function : summary.functions) {
      out.append("fn");
      AppendField(std::to_string(function.number), out);
      AppendField(function.name, out);
      AppendField(function.type, out);
      AppendField(function.anchored ? "1" : "0", out);
      out.push_back('\n');
    }
  }
  return out;
}

std::optional<Manifest> ParseManifest(std::string_view text) {
  Manifest manifest;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == text.npos) return std::nullopt;  // a manifest ends each line
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    std::vector<std::string> fields;
    const std::vector<std::string_view> raw = Fields(line);
    for (size_t i = 1; i < raw.size(); ++i) {
      std::optional<std::string> field = Unescaped(raw[i]);
      if (!field) return std::nullopt;
      fields.push_back(std::move(*field));
    }
    const std::string_view kind = raw[0];
    if (kind == "options" && fields.size() == 1) {
      manifest.options = fields[0];
    } else if ((kind == "file" || kind == "begun") && fields.size() == 10) {
      ManifestEntry entry;
      entry.complete = kind == "file";
      FileSummary& summary = entry.summary;
      if (!ReadNumber(fields[0], entry.size) || !ReadNumber(fields[1], entry.modified) ||
          !ReadNumber(fields[2], entry.hash, 16) || !ReadNumber(fields[4], summary.lines) ||
          !ReadNumber(fields[5], summary.deepest)) {
        return std::nullopt;
      }
      summary.language = fields[3];
      entry.source_path = fields[6];
      summary.relative = fields[7];
      summary.report_page = fields[8];
      summary.anchor_page = fields[9];
      manifest.entries.push_back(std::move(entry));
    } else if (kind == "page" && fields.size() == 1 && !manifest.entries.empty()) {
      if (!IsInsideFolder(fields[0])) return std::nullopt;
      manifest.entries.back().pages.push_back(fields[0]);
    } else if (kind == "fn" && fields.size() == 4 && !manifest.entries.empty()) {
      ProjectFunction function;
      if (!ReadNumber(fields[0], function.number)) return std::nullopt;
      function.name = fields[1];
      function.type = fields[2];
      function.anchored = fields[3] == "1";
      manifest.entries.back().summary.functions.push_back(std::move(function));
    } else {
      return std::nullopt;
    }
  }
  if (first) return std::nullopt;
  return manifest;
}

}  // namespace brenok
