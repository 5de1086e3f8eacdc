// A fuzzer for the readers of a project report's own files, the manifest,
// the function lists and the record of the cross-references: any bytes are
// read or refused, never crash; what is read names no page outside the
// folder, writes back to text that reads the same, a function list found
// is the list its hash names, and a record's parts fit each other.
//
// The input: the text of any of the files (every reader takes every input).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "project/project_manifest.h"
#include "project/reference_record.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Under the path rules of either system.
void CheckManifest(std::string_view text, brenok::PathRules rules) {
  const std::optional<brenok::Manifest> read = brenok::ParseManifest(text, rules);
  if (!read) return;
  for (const brenok::ManifestEntry& entry : read->entries) {
    for (const std::string& page : entry.pages) {
      if (!brenok::IsInsideFolder(page, rules)) Fail("a page outside the folder");
    }
    if (!entry.page_sizes.empty() && entry.page_sizes.size() != entry.pages.size()) {
      Fail("page sizes that are not one per page");
    }
  }
  const std::string written = brenok::FormatManifest(*read);
  const std::optional<brenok::Manifest> again = brenok::ParseManifest(written, rules);
  if (!again) Fail("a manifest written from one read is refused");
  if (brenok::FormatManifest(*again) != written) Fail("a manifest does not read back as written");
}

void CheckFunctionLists(std::string_view text) {
  const auto lists = brenok::ParseFunctionLists(text);
  if (!lists) return;
  std::vector<const std::vector<brenok::ProjectFunction>*> all;
  for (const auto& [hash, list] : *lists) {
    if (brenok::FunctionListHash(list) != hash) Fail("a list found under another hash");
    all.push_back(&list);
  }
  const auto again = brenok::ParseFunctionLists(brenok::FormatFunctionLists(all));
  if (!again) Fail("function lists written from ones read are refused");
  for (const auto& [hash, list] : *lists) {
    if (!list.empty() && again->count(hash) != 1) Fail("a list lost on the way back");
  }
}

// The record's text of `sources`, as a run writes it.
std::string RecordText(const std::vector<brenok::RecordedSource>& sources) {
  std::string text = brenok::ReferenceRecordHead();
  size_t count = 0;
  for (const brenok::RecordedSource& source : sources) {
    if (brenok::AppendRecordedSource(source.source_path, source.size, source.hash,
                                     source.references, text)) {
      ++count;
    }
  }
  brenok::EndReferenceRecord(count, text);
  return text;
}

void CheckReferenceRecord(std::string_view text) {
  std::vector<brenok::RecordedSource> sources;
  if (!brenok::ParseReferenceRecord(text, sources)) return;
  for (const brenok::RecordedSource& source : sources) {
    const brenok::SourceReferences& references = source.references;
    if (references.name_columns.size() != references.facts.definitions.size() ||
        references.use_lines.size() != references.use_text_ends.size()) {
      Fail("a record whose parts do not fit");
    }
    for (const uint32_t line : references.use_lines) {
      if (references.UseLine(line).size() > references.use_text.size()) Fail("a use line outside");
    }
    for (const brenok::Use& use : references.facts.uses) {
      if (use.name >= references.facts.names.size()) Fail("a use of no name");
    }
  }
  const std::string written = RecordText(sources);
  std::vector<brenok::RecordedSource> again;
  if (!brenok::ParseReferenceRecord(written, again))
    Fail("a record written from one read is refused");
  if (RecordText(again) != written) Fail("a record does not read back as written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckManifest(text, brenok::PathRules::kPosix);
  CheckManifest(text, brenok::PathRules::kWindows);
  CheckFunctionLists(text);
  CheckReferenceRecord(text);
  return 0;
}
