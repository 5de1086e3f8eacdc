/*
 * Turns one file's facts into a single line of text and back. The writer puts out a marker, three
 * counts, then definitions, names and uses; the reader takes the same fields in the same order, so
 * a change to one side needs the same change in the other. A sticky failure flag carries any fault
 * through the nested reads up to the entry point, which then discards what was partly read. Text
 * left over after the last use also counts as a fault.
 */
#include "analysis/cross_reference_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace brenok {
namespace {

constexpr std::string_view kMagic = "x1 ";

void PutNumber(std::string& out, uint64_t n, char end) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
  out.push_back(end);
}

void PutString(std::string& out, std::string_view s) {
  PutNumber(out, s.size(), ':');
  // One blank replaces one byte, so the length written before still holds and the output stays on
  // one line.
  for (const char c : s) out.push_back(c == '\n' || c == '\r' ? ' ' : c);
}

// Reads the text field by field; any fault makes every later read fail.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool ok() const { return ok_; }
  bool AtEnd() const { return at_ == text_.size(); }
  size_t Left() const { return text_.size() - at_; }

  // A decimal number below `limit` and the byte `end` after it.
  uint64_t Number(char end, uint64_t limit) {
    uint64_t n = 0;
    size_t digits = 0;
    // Nineteen digits at most fit in 64 bits, so n cannot overflow; a longer number fails because
    // a digit stands where `end` should.
    while (ok_ && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && digits < 19) {
      n = n * 10 + static_cast<uint64_t>(text_[at_++] - '0');
      ++digits;
    }
    if (digits == 0 || n >= limit || at_ >= text_.size() || text_[at_] != end) ok_ = false;
    // Steps past the end byte even after a fault, when at_ may pass the text's end and Left()
    // would wrap; use Left() only while ok() holds.
    ++at_;
    return ok_ ? n : 0;
  }

  std::string String() {
    const uint64_t size = Number(':', Left() + 1);
    if (!ok_ || size > Left()) {
      ok_ = false;
      return {};
    }
    std::string s(text_.substr(at_, size));
    at_ += size;
    return s;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  bool ok_ = true;
};

bool ReadDefinitions(Reader& in, uint64_t count, std::vector<Definition>& out) {
  out.reserve(std::min<uint64_t>(count, in.Left()));
  for (uint64_t i = 0; i < count && in.ok(); ++i) {
    Definition d;
    // The limit is the count of DefinitionKind's enumerators and must grow with them, as must the
    // one for UseRole below.
    d.kind = static_cast<DefinitionKind>(in.Number(',', 4));
    d.file_local = in.Number(',', 2) != 0;
    d.line = static_cast<uint32_t>(in.Number(',', UINT32_MAX));
    d.name = in.String();
    d.header = in.String();
    out.push_back(std::move(d));
  }
  return in.ok();
}

bool ReadUses(Reader& in, uint64_t count, uint64_t names, std::vector<Use>& out) {
  out.reserve(std::min<uint64_t>(count, in.Left()));
  uint64_t line = 0;
  for (uint64_t i = 0; i < count && in.ok(); ++i) {
    Use u;
    // The limit keeps every index inside `names`; with no names, any use fails.
    u.name = static_cast<uint32_t>(in.Number(',', names));
    // Sums in 64 bits, so a damaged difference is caught below rather than wrapping.
    line += in.Number(',', UINT32_MAX);
    if (line >= UINT32_MAX) return false;
    u.line = static_cast<uint32_t>(line);
    u.column = static_cast<uint32_t>(in.Number(',', UINT32_MAX));
    u.role = static_cast<UseRole>(in.Number(';', 4));
    out.push_back(u);
  }
  return in.ok();
}

bool ReadAll(std::string_view text, CrossReferenceFacts& facts) {
  if (!text.starts_with(kMagic)) return false;
  Reader in(text.substr(kMagic.size()));
  const uint64_t definitions = in.Number(' ', in.Left() + 1);
  const uint64_t names = in.Number(' ', in.Left() + 1);
  const uint64_t uses = in.Number(' ', in.Left() + 1);
  if (!in.ok() || !ReadDefinitions(in, definitions, facts.definitions)) return false;
  facts.names.reserve(std::min<uint64_t>(names, in.Left()));
  for (uint64_t i = 0; i < names && in.ok(); ++i) facts.names.push_back(in.String());
  return in.ok() && ReadUses(in, uses, names, facts.uses) && in.AtEnd();
}

}  // namespace

std::string SerialiseFacts(const CrossReferenceFacts& facts) {
  std::string out(kMagic);
  out.reserve(64 + facts.definitions.size() * 48 + facts.names.size() * 12 +
              facts.uses.size() * 12);
  PutNumber(out, facts.definitions.size(), ' ');
  PutNumber(out, facts.names.size(), ' ');
  PutNumber(out, facts.uses.size(), ' ');
  for (const Definition& d : facts.definitions) {
    PutNumber(out, static_cast<uint64_t>(d.kind), ',');
    PutNumber(out, d.file_local ? 1 : 0, ',');
    PutNumber(out, d.line, ',');
    PutString(out, d.name);
    PutString(out, d.header);
  }
  for (const std::string& name : facts.names) PutString(out, name);
  uint32_t line = 0;
  for (const Use& u : facts.uses) {
    PutNumber(out, u.name, ',');
    PutNumber(out, u.line - line, ',');
    line = u.line;
    PutNumber(out, u.column, ',');
    PutNumber(out, static_cast<uint64_t>(u.role), ';');
  }
  return out;
}

bool ReadFacts(std::string_view text, CrossReferenceFacts& facts) {
  facts = CrossReferenceFacts();
  if (ReadAll(text, facts)) return true;
  facts = CrossReferenceFacts();
  return false;
}

}  // namespace brenok
