/*
 * Turns the cross-references of a project's sources into one text and back, so that an update can
 * take them from the output folder. Writing goes source by source through AppendRecordedSource,
 * while a block hasher builds the key from the same bytes that reach the file. Reading goes the
 * other way: the text must match the size and hash in the manifest, then parse whole, before its
 * entries are matched to the sources of the walk by path, size and hash. Writer and reader spell
 * out the same sequence of fields, so a change to one needs the same change in the other.
 */
#include "project/reference_record.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/cross_reference_text.h"
#include "project/content_hash.h"

namespace brenok {
namespace {

// ParseReferenceRecord refuses a text with any other first line, so a new layout needs a new line
// here; otherwise records in the old layout would be read by the new rules.
constexpr std::string_view kHead = "brenok references 1\n";
constexpr std::string_view kEnd = "end ";  // a source's line begins with a digit

// The longest 64-bit number has 20 digits, so the buffer cannot overflow and the result needs no
// error check.
void PutNumber(uint64_t n, char end, std::string& out) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
  out.push_back(end);
}

// The length comes first, so the text may hold any byte, marks and digits included: "ab" becomes
// "2:ab".
void PutText(std::string_view text, std::string& out) {
  PutNumber(text.size(), ':', out);
  out.append(text);
}

// The count lets the reader reserve and stop without a closing mark: 7 and 12 become "2;7,12,".
void PutNumbers(const std::vector<uint32_t>& numbers, std::string& out) {
  PutNumber(numbers.size(), ';', out);
  for (const uint32_t n : numbers) PutNumber(n, ',', out);
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// Whether the facts' texts read back as they are: the facts' own form
// keeps each on one line.
bool FactsKeepTheirTexts(const CrossReferenceFacts& facts) {
  for (const Definition& definition : facts.definitions) {
    if (HasLineBreak(definition.name) || HasLineBreak(definition.header)) return false;
  }
  return std::none_of(facts.names.begin(), facts.names.end(), HasLineBreak);
}

// Reads the record field by field; any fault makes every later read fail.
class Fields {
 public:
  explicit Fields(std::string_view text) : text_(text) {}

  bool ok() const { return ok_; }
  size_t Left() const { return text_.size() - at_; }
  std::string_view Rest() const { return text_.substr(at_); }

  // A decimal number of at most `limit` and the byte `end` after it.
  uint64_t Number(char end, uint64_t limit = UINT64_MAX) {
    // Signs and blanks are refused, as from_chars takes only digits for an unsigned type; a number
    // too big for 64 bits fails too.
    uint64_t n = 0;
    if (!ok_ || at_ >= text_.size()) return Fail();
    const char* const first = text_.data() + at_;
    const auto [last, error] = std::from_chars(first, text_.data() + text_.size(), n);
    if (error != std::errc() || n > limit) return Fail();
    at_ += static_cast<size_t>(last - first);
    if (at_ >= text_.size() || text_[at_] != end) return Fail();
    ++at_;
    return n;
  }

  std::string_view Text() {
    // The limit is what was left before the length itself was read, so it is too wide by the
    // digits and the ':'; the second test compares with what is really left.
    const uint64_t size = Number(':', Left());
    if (!ok_ || size > Left()) {
      Fail();
      return {};
    }
    const std::string_view text = text_.substr(at_, size);
    at_ += size;
    return text;
  }

  // A count of items of at least one byte each, and the byte `end`.
  uint64_t Count(char end) { return Number(end, Left()); }

  bool Numbers(std::vector<uint32_t>& numbers) {
    // A failed count comes back as 0, so nothing is reserved and the loop does not start.
    const uint64_t count = Count(';');
    numbers.reserve(count);
    for (uint64_t k = 0; k < count && ok_; ++k) {
      numbers.push_back(static_cast<uint32_t>(Number(',', UINT32_MAX)));
    }
    return ok_;
  }

  bool End(char end) {
    if (!ok_ || at_ >= text_.size() || text_[at_] != end) return Fail();
    ++at_;
    return true;
  }

 private:
  // The false becomes 0 where a number is returned, and 0 is also a valid value, so callers have
  // to look at ok() before they trust what they read.
  bool Fail() {
    ok_ = false;
    return false;
  }

  std::string_view text_;
  size_t at_ = 0;
  bool ok_ = true;
};

// The lines with uses and their texts; each line after the one before.
bool ReadUseLines(Fields& in, SourceReferences& references) {
  const uint64_t count = in.Count(';');
  references.use_lines.reserve(count);
  references.use_text_ends.reserve(count);
  // Summed in 64 bits: the line so far and the step each fit 32 bits, so the sum cannot wrap
  // before it is tested.
  uint64_t line = 0;
  for (uint64_t k = 0; k < count && in.ok(); ++k) {
    const uint64_t step = in.Number(',', UINT32_MAX);
    // Only the first step may be 0, since it is the line itself; a later 0 would repeat a line.
    if (k > 0 && step == 0) return false;
    line += step;
    if (line >= UINT32_MAX) return false;
    const std::string_view text = in.Text();
    references.use_lines.push_back(static_cast<uint32_t>(line));
    references.use_text.append(text);
    if (references.use_text.size() >= UINT32_MAX) return false;
    // Each entry is where its line's text ends in the joined string: the texts "ab" and "cde" give
    // the ends 2 and 5.
    references.use_text_ends.push_back(static_cast<uint32_t>(references.use_text.size()));
  }
  return in.ok();
}

bool ReadUndefinedNames(Fields& in, std::vector<uint64_t>& names) {
  const uint64_t count = in.Count(';');
  names.reserve(count);
  for (uint64_t k = 0; k < count && in.ok(); ++k) {
    const uint64_t hash = in.Number(',');
    // The hashes must rise strictly, so an unsorted or repeated one makes the whole record
    // unreadable; the writer puts them out in the order it finds them.
    if (!names.empty() && names.back() >= hash) return false;
    names.push_back(hash);
  }
  return in.ok();
}

bool ReadSource(Fields& in, RecordedSource& source) {
  source.source_path = std::string(in.Text());
  source.size = in.Number(',');
  source.hash = in.Number(',');
  SourceReferences& references = source.references;
  if (!in.Numbers(references.line_sizes) || !in.Numbers(references.name_columns) ||
      !ReadUseLines(in, references) || !ReadUndefinedNames(in, references.undefined_names)) {
    return false;
  }
  // The facts are a text within the record, with a form of their own; they are parsed only once
  // the line is known to end right after them.
  const std::string_view facts = in.Text();
  return in.End('\n') && ReadFacts(facts, references.facts) &&
         references.name_columns.size() == references.facts.definitions.size();
}

}  // namespace

std::string ReferenceRecordHead() { return std::string(kHead); }

bool AppendRecordedSource(std::string_view source_path, uint64_t size, uint64_t hash,
                          const SourceReferences& references, std::string& out) {
  // Tested before anything is appended, so a source that is left out leaves `out` as it was.
  if (!FactsKeepTheirTexts(references.facts) ||
      references.name_columns.size() != references.facts.definitions.size()) {
    return false;
  }
  PutText(source_path, out);
  PutNumber(size, ',', out);
  PutNumber(hash, ',', out);
  PutNumbers(references.line_sizes, out);
  PutNumbers(references.name_columns, out);
  PutNumber(references.use_lines.size(), ';', out);
  uint32_t line = 0;
  for (const uint32_t at : references.use_lines) {
    // Lines are stored as steps from the one before: 3, 10 and 11 are written as 3, 7 and 1. This
    // needs `use_lines` in rising order, as ReadUseLines demands.
    PutNumber(at - line, ',', out);
    line = at;
    PutText(references.UseLine(at), out);
  }
  PutNumber(references.undefined_names.size(), ';', out);
  for (const uint64_t name : references.undefined_names) PutNumber(name, ',', out);
  PutText(SerialiseFacts(references.facts), out);
  out.push_back('\n');
  return true;
}

void EndReferenceRecord(size_t sources, std::string& out) {
  out.append(kEnd);
  PutNumber(sources, '\n', out);
}

bool ParseReferenceRecord(std::string_view text, std::vector<RecordedSource>& sources) {
  sources.clear();
  if (!text.starts_with(kHead)) return false;
  Fields in(text.substr(kHead.size()));
  // A text cut short cannot loop here: with nothing left, ReadSource fails at its first field.
  while (!in.Rest().starts_with(kEnd)) {
    RecordedSource source;
    if (!ReadSource(in, source)) {
      sources.clear();
      return false;
    }
    sources.push_back(std::move(source));
  }
  // The count must match and nothing may follow it: after two sources the text ends in exactly
  // "end 2\n".
  Fields end(in.Rest().substr(kEnd.size()));
  if (end.Number('\n') != sources.size() || !end.ok() || end.Left() != 0) {
    sources.clear();
    return false;
  }
  return true;
}

namespace {

// Reads the folder's record into `text` when `manifest` vouches for it.
bool ReadVouchedRecord(const OutputFolder& folder, const Manifest& manifest, ReadBuffer& text) {
  // A hash of 0 means that no record was written, as WriteReferenceRecord returns it on failure.
  // One byte more than the recorded size is asked for, so that a file that has grown does not pass
  // for its own beginning.
  return manifest.record_hash != 0 &&
         folder.files()
             .ReadFile(folder.Inside(kReferenceRecordName), manifest.record_size + 1, text)
             .ok() &&
         text.bytes().size() == manifest.record_size &&
         RecordKeyOf(text.bytes()).hash == manifest.record_hash;
}

}  // namespace

bool RecordAsVouched(const OutputFolder& folder, const Manifest& manifest) {
  ReadBuffer text;
  return ReadVouchedRecord(folder, manifest, text);
}

std::vector<RecordUse> TakeRecordedReferences(const OutputFolder& folder, const Manifest* manifest,
                                              const UpdatePlan& update, const SourceTree& tree,
                                              std::vector<SourceReferences>& references,
                                              std::optional<size_t>& recorded_count) {
  recorded_count.reset();
  // Every early return leaves all sources at kRead, which is always correct and merely slower.
  std::vector<RecordUse> uses(update.sources.size(), RecordUse::kRead);
  if (!manifest || !update.same_options) return uses;
  std::vector<RecordedSource> recorded;
  {
    // The buffer lives only in this block, so the file's text is freed before the matching; the
    // parsed sources must therefore own all they hold.
    ReadBuffer text;
    if (!ReadVouchedRecord(folder, *manifest, text) ||
        !ParseReferenceRecord(text.bytes(), recorded)) {
      return uses;
    }
  }
  recorded_count = recorded.size();
  // The keys point into the paths in `recorded`, which must not grow or shrink while the map is
  // used. Moving an entry's references out leaves its path in place.
  std::unordered_map<std::string_view, size_t> by_path;
  for (size_t k = 0; k < recorded.size(); ++k) by_path.emplace(recorded[k].source_path, k);
  for (size_t i = 0; i < update.sources.size(); ++i) {
    const ProjectSource& source = update.sources[i];
    const TreeFile& file = tree.files[i];
    // A kept source holds its earlier record itself.
    const ManifestEntry* before =
        source.state == ProjectSource::State::kKept ? &source.record : source.previous;
    // Without a previous entry, a complete report, its links or an equal size, the recorded
    // references cannot stand for the file, and it stays at kRead.
    if (!before || !before->complete || before->links_key == 0 || before->size != file.size) {
      continue;
    }
    const auto found = by_path.find(file.source_path);
    if (found == by_path.end()) continue;
    RecordedSource& entry = recorded[found->second];
    if (entry.size != before->size || entry.hash != before->hash) continue;
    references[i] = std::move(entry.references);
    // The size was compared above. A stamp of 0 never counts as settled, even if both are 0; such
    // a source gets its references now, but they hold only if its bytes still hash to the recorded
    // value.
    const bool settled =
        before->stamp != 0 && before->stamp == file.stamp && before->modified == file.modified;
    uses[i] = settled ? RecordUse::kRecorded : RecordUse::kIfSame;
  }
  return uses;
}

std::vector<size_t> RecordedMeetingNewNames(const std::vector<SourceReferences>& references,
                                            const std::vector<RecordUse>& uses) {
  // Definitions of all sources count, freshly read ones included, so those must be in `references`
  // before this is called. If a recorded a.c used `foo` undefined and b.c now defines it, a.c's
  // index is returned. Two names with one hash would only cause a needless reading.
  std::unordered_set<uint64_t> defined;
  for (const SourceReferences& source : references) {
    for (const Definition& definition : source.facts.definitions) {
      defined.insert(ContentHash(definition.name));
    }
  }
  std::vector<size_t> meeting;
  for (size_t i = 0; i < references.size() && i < uses.size(); ++i) {
    if (uses[i] != RecordUse::kRecorded && uses[i] != RecordUse::kIfSame) continue;
    const std::vector<uint64_t>& names = references[i].undefined_names;
    if (std::any_of(names.begin(), names.end(),
                    [&](uint64_t name) { return defined.contains(name); })) {
      meeting.push_back(i);
    }
  }
  return meeting;
}

namespace {

// Hashes a record's text block by block as RecordKeyOf does.
class BlockHasher {
 public:
  // Takes whole blocks from the front of `pending`, and the rest too when
  // `last`; returns how many bytes it took.
  size_t Take(std::string_view pending, bool last) {
    size_t taken = 0;
    // Without `last`, a tail shorter than a block is left to the caller, who must pass it again in
    // front of the next bytes. Block borders thus stay at multiples of kRecordBlock however the
    // text is handed over: of two and a half blocks, two are taken and the half waits.
    while (pending.size() - taken >= kRecordBlock || (last && taken < pending.size())) {
      const std::string_view block = pending.substr(taken, kRecordBlock);
      const uint64_t hash = ContentHash(block);
      // The lowest byte goes first, so the key does not depend on the machine's byte order.
      for (int shift = 0; shift < 64; shift += 8) {
        hashes_.push_back(static_cast<char>((hash >> shift) & 0xFF));
      }
      size_ += block.size();
      taken += block.size();
    }
    return taken;
  }
  RecordKey Key() const { return {size_, ContentHash(hashes_)}; }

 private:
  std::string hashes_;  // 8 bytes per block
  uint64_t size_ = 0;
};

}  // namespace

RecordKey RecordKeyOf(std::string_view text) {
  BlockHasher hasher;
  hasher.Take(text, true);
  return hasher.Key();
}

RecordKey WriteReferenceRecord(OutputFolder& folder, const SourceTree& tree,
                               const std::vector<ProjectSource>& sources,
                               const std::vector<SourceReferences>& references,
                               const std::function<bool(size_t)>& reported) {
  BlockHasher hasher;
  const FileStatus written = folder.WriteReplacing(kReferenceRecordName, [&](WritableFile& file) {
    std::string pending = ReferenceRecordHead();
    size_t recorded = 0;
    // Hashes and writes exactly the same bytes, then drops them from `pending`, so the key
    // describes the file and memory holds little more than a block and one source's text.
    const auto pass_on = [&](bool last) {
      const size_t taken = hasher.Take(pending, last);
      const bool ok = file.Write(std::string_view(pending).substr(0, taken));
      pending.erase(0, taken);
      return ok;
    };
    for (size_t i = 0; i < sources.size() && i < references.size(); ++i) {
      // The hash must belong to the bytes the references were read from, since a later run
      // compares it with the manifest entry's.
      if (reported(i) && AppendRecordedSource(tree.files[i].source_path, tree.files[i].size,
                                              sources[i].record.hash, references[i], pending)) {
        ++recorded;
      }
      if (pending.size() >= kRecordBlock && !pass_on(false)) return false;
    }
    // Counts the sources really appended, not all of them, or the reader would refuse the record.
    EndReferenceRecord(recorded, pending);
    return pass_on(true);
  });
  return written.ok() ? hasher.Key() : RecordKey{};
}

}  // namespace brenok
