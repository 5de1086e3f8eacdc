// A fuzzer for a small project report on the fake file system: a tree made
// from the input is reported, updated unchanged (one source touched, or
// written again as it was, for two inputs in three: every page stays as it
// was), then changed and updated. After each run
// every page a complete record of the manifest names is there at its
// recorded size, no file is written outside the output folder, no fresh
// file is left behind, and the updated folder holds what a fresh run of the
// changed tree writes. The runs are made with cross-references (but for
// one input in four), so that an update's links and lists of uses, made
// from the record of the unchanged sources' references, are checked
// against a fresh run's too; the record the manifest vouches for is there
// and reads whole, and for one input in five it is damaged before the
// changed update, which then reads every source.
//
// The input: sources separated by 0x01 bytes, each a path (below the tree,
// '/' between names), a line feed, then its content. The change rewrites
// the first source (it calls a function "init" that the second then
// defines) and removes the last.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "project/project_manifest.h"
#include "project/project_run.h"
#include "project/reference_record.h"
#include "support/platform_fakes.h"
#include "support/serial_files.h"

namespace {

using brenok::testing::FakeFileSystem;

constexpr char kTree[] = "/work/tree/";
constexpr char kOut[] = "/work/out/";
constexpr char kFresh[] = "/work/fresh/";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

struct Quiet final : brenok::ProjectObserver {
  void FileDone(size_t, uint64_t) override {}
  void FewerJobs(unsigned, unsigned) override {}
  void SourceProblem(const Problem&) override {}
  void Undecodable(const std::string&, const brenok::SourceDecoding&) override {}
  void Finished(const Summary&) override {}
};

// A path below the tree from the input's text: names of the characters a
// fake path holds well, none empty, "." or "..", at most four deep.
std::string TreePath(std::string_view text) {
  std::string path;
  std::string name;
  int depth = 0;
  const auto end_name = [&] {
    if (!name.empty() && name != "." && name != ".." && depth < 4) {
      path += (path.empty() ? "" : "/") + name;
      ++depth;
    }
    name.clear();
  };
  for (const char c : text) {
    if (c == '/') {
      end_name();
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != '\\' && c != 0x7F) {
      name.push_back(c);
    }
  }
  end_name();
  return path;
}

void Run(FakeFileSystem& fake, const std::string& out, bool cross_references) {
  brenok::testing::SerialFiles files(fake);
  brenok::ProjectRequest request;
  request.options.Out = brenok::OutputTarget::WWWX;
  request.options.Analysis = brenok::AnalysisKind::kPrecise;
  request.options.C = {".C", ".H"};
  request.options.JAVA = {".JAVA"};
  request.cross_references = cross_references;
  request.output_dir = out;
  request.paths = {std::string(kTree, sizeof kTree - 2)};
  request.options_text = "--target wwwx --analysis precise";
  request.settled_before = 1'000'000;
  request.max_report_bytes = 1 << 20;
  std::string problem;
  std::unique_ptr<brenok::ProjectPlan> plan = brenok::PlanProject(request, files, problem);
  if (!plan) return;
  Quiet quiet;
  brenok::RunProject(*plan, request, files, quiet, problem);
}

std::map<std::string, std::string> Below(const FakeFileSystem& fake, const std::string& folder) {
  std::map<std::string, std::string> found;
  for (const auto& [path, file] : fake.files) {
    if (path.starts_with(folder)) found[path.substr(folder.size())] = file.bytes;
  }
  found.erase(brenok::kManifestName);
  return found;
}

void CheckFolder(const FakeFileSystem& fake, const std::map<std::string, std::string>& sources) {
  for (const auto& [path, file] : fake.files) {
    const bool source = path.starts_with(kTree) && sources.count(path.substr(sizeof kTree - 1));
    // A source may have any name, one ending in ".new" too.
    if (!source && path.ends_with(".new")) Fail("a fresh file left: " + path);
    if (!source && !path.starts_with(kOut) && !path.starts_with(kFresh)) {
      Fail("a file written outside the folder: " + path);
    }
  }
  const auto manifest = fake.files.find(std::string(kOut) + brenok::kManifestName);
  if (manifest == fake.files.end()) return;
  const std::optional<brenok::Manifest> read =
      brenok::ParseManifest(manifest->second.bytes, brenok::PathRules::kPosix);
  if (!read) Fail("a manifest the run wrote is refused");
  for (const brenok::ManifestEntry& entry : read->entries) {
    if (!entry.complete) continue;
    for (size_t i = 0; i < entry.pages.size(); ++i) {
      const auto page = fake.files.find(kOut + entry.pages[i]);
      if (page == fake.files.end()) Fail("a recorded page is missing: " + entry.pages[i]);
      if (i < entry.page_sizes.size() && page->second.bytes.size() != entry.page_sizes[i]) {
        Fail("a recorded page is not whole: " + entry.pages[i]);
      }
    }
  }
  if (read->record_hash != 0) {
    const auto record = fake.files.find(std::string(kOut) + brenok::kReferenceRecordName);
    if (record == fake.files.end()) Fail("the recorded references are missing");
    std::vector<brenok::RecordedSource> recorded;
    if (record->second.bytes.size() != read->record_size ||
        brenok::RecordKeyOf(record->second.bytes).hash != read->record_hash ||
        !brenok::ParseReferenceRecord(record->second.bytes, recorded)) {
      Fail("the recorded references are not as the manifest records them");
    }
  }
  for (size_t i = 0; i < read->xref_pages.size(); ++i) {
    const auto page = fake.files.find(kOut + read->xref_pages[i]);
    if (page == fake.files.end()) Fail("a recorded list page is missing: " + read->xref_pages[i]);
    if (i < read->xref_sizes.size() && page->second.bytes.size() != read->xref_sizes[i]) {
      Fail("a recorded list page is not whole: " + read->xref_pages[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> sources;
  std::vector<std::string> order;
  for (size_t start = 0; start <= input.size() && sources.size() < 12;) {
    size_t end = input.find('\x01', start);
    if (end == input.npos) end = input.size();
    const std::string_view chunk = input.substr(start, end - start);
    const size_t line = chunk.find('\n');
    const std::string path = TreePath(chunk.substr(0, line));
    if (!path.empty() && line != chunk.npos) {
      if (sources.emplace(path, std::string(chunk.substr(line + 1))).second) order.push_back(path);
    }
    start = end + 1;
  }
  FakeFileSystem fake;
  fake.folders.insert("/work");
  fake.folders.insert(std::string(kTree, sizeof kTree - 2));
  for (const auto& [path, bytes] : sources) fake.Put(kTree + path, bytes);
  const bool cross_references = size % 4 != 3;
  Run(fake, kOut, cross_references);
  CheckFolder(fake, sources);
  // An update of unchanged sources, one of them touched or written again
  // with the same bytes, leaves every page as it was.
  const std::map<std::string, std::string> made = Below(fake, kOut);
  if (!order.empty() && size % 3 != 0) {
    const std::string touched = kTree + order[size % order.size()];
    if (size % 3 == 1) {
      fake.files[touched].modified = ++fake.tick;
    } else {
      fake.Put(touched, sources[order[size % order.size()]]);
    }
  }
  Run(fake, kOut, cross_references);
  if (Below(fake, kOut) != made) Fail("an update of unchanged sources changed a page");

  if (size % 5 == 4) {
    const auto record = fake.files.find(std::string(kOut) + brenok::kReferenceRecordName);
    if (record != fake.files.end() && !record->second.bytes.empty()) {
      record->second.bytes[size % record->second.bytes.size()] ^= 0x10;
    }
  }
  if (!order.empty()) {
    const std::string first = order.front();
    sources[first] += "\nint changed(void) { return init(); }\n";
    fake.Put(kTree + first, sources[first]);
    ++fake.tick;
    fake.files[kTree + first].modified = ++fake.tick;
    if (order.size() > 2) {
      const std::string second = order[1];
      sources[second] += "\nstatic int init(void) { return 0; }\n";
      fake.Put(kTree + second, sources[second]);
      fake.files[kTree + second].modified = ++fake.tick;
    }
    if (order.size() > 1) {
      sources.erase(order.back());
      fake.files.erase(kTree + order.back());
    }
  }
  Run(fake, kOut, cross_references);
  CheckFolder(fake, sources);
  Run(fake, kFresh, cross_references);
  if (Below(fake, kOut) != Below(fake, kFresh)) Fail("an update differs from a fresh run");
  return 0;
}
