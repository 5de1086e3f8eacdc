// The project report of a small tree with its cross-references, compared
// byte for byte with the golden files in tests/data/xref/expected: C with
// static and extern functions, a macro under both branches of an #ifdef, a
// struct and its typedef, C++ classes, a Java overload. Run with
// BRENOK_UPDATE_GOLDEN=1 to rewrite them after a deliberate change, then
// review the difference.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "project/project_manifest.h"
#include "project/project_run.h"
#include "project/reference_record.h"
#include "support/golden_file.h"
#include "support/platform_fakes.h"
#include "support/serial_files.h"

namespace brenok {
namespace {

namespace fs = std::filesystem;

fs::path XrefData() { return testing::TestDataPath("xref"); }

struct Quiet final : ProjectObserver {
  void FileDone(size_t, uint64_t) override {}
  void FewerJobs(unsigned, unsigned) override {}
  void SourceProblem(const Problem& problem) override { problems.push_back(problem.path); }
  void Undecodable(const std::string&, const SourceDecoding&) override {}
  void Finished(const Summary&) override {}
  std::vector<std::string> problems;
};

// Every file below `folder`, by its path relative to it ('/' between names).
std::set<std::string> FilesBelow(const fs::path& folder) {
  std::set<std::string> files;
  if (!fs::exists(folder)) return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files.insert(entry.path().lexically_relative(folder).generic_string());
  }
  return files;
}

TEST(ProjectGolden, TheCrossReferencedReportOfASmallTreeMatchesItsGoldenFiles) {
  testing::FakeFileSystem fake;
  for (const std::string& source : FilesBelow(XrefData() / "tree")) {
    fake.Put("/work/tree/" + source, testing::ReadTestData("xref/tree/" + source));
  }
  testing::SerialFiles files(fake);
  ProjectRequest request;
  request.options.Out = OutputTarget::WWW;
  request.options.Analysis = AnalysisKind::kPrecise;
  request.options.C = {".C", ".H", ".CPP"};
  request.options.JAVA = {".JAVA"};
  request.encoding = "UTF-8";
  request.output_dir = "/work/out";
  request.paths = {"/work/tree"};
  request.options_text = ProjectOptionsText(request.options, "UTF-8");
  request.cross_references = true;
  std::string problem;
  std::unique_ptr<ProjectPlan> plan = PlanProject(request, files, problem);
  ASSERT_TRUE(plan) << problem;
  Quiet quiet;
  ASSERT_TRUE(RunProject(*plan, request, files, quiet, problem)) << problem;
  EXPECT_TRUE(quiet.problems.empty());

  const fs::path expected = XrefData() / "expected";
  const bool update = std::getenv("BRENOK_UPDATE_GOLDEN") != nullptr;
  if (update) fs::remove_all(expected);
  std::set<std::string> written;
  for (const auto& [path, file] : fake.files) {
    if (!path.starts_with("/work/out/")) continue;
    const std::string relative = path.substr(10);
    // The manifest holds the sources' times; the record of their
    // references is the program's own, its form tested on its own.
    if (relative == kManifestName || relative == kReferenceRecordName) continue;
    written.insert(relative);
    if (update) fs::create_directories((expected / relative).parent_path());
    testing::ExpectGolden("xref/expected/" + relative, file.bytes);
  }
  EXPECT_EQ(written, FilesBelow(expected));
}

}  // namespace
}  // namespace brenok
