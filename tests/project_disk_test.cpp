// The project engine on this system's own disk: the walk over real folders
// and the replacing write of a page that is already there.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "project/project_run.h"
#include "project/source_tree.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

struct Quiet final : ProjectObserver {
  void FileDone(size_t, uint64_t) override {}
  void FewerJobs(unsigned, unsigned) override {}
  void SourceProblem(const Problem&) override {}
  void Undecodable(const std::string&, const SourceDecoding&) override {}
  void Finished(const Summary& told) override { summary = told; }
  Summary summary;
};

// Folders in byte order, hidden folders and unregistered names left out,
// the output folder inside the tree left out; then a page already there is
// replaced by the new one whole, and the folder holds no fresh file after.
TEST(ProjectOnDisk, WalksTheTreeAndReplacesPagesThere) {
  TempDir dir;
  const std::string tree = dir / "tree";
  std::filesystem::create_directories(dir / "tree/b/c");
  std::filesystem::create_directories(dir / "tree/.hidden");
  WriteFileBytes(dir / "tree/b/c/z.c", "int z(void) { return 0; }\n");
  WriteFileBytes(dir / "tree/a.c", "int a(void) { return 1; }\n");
  WriteFileBytes(dir / "tree/B.java", "class B {\n}\n");
  WriteFileBytes(dir / "tree/notes.txt", "no source");
  WriteFileBytes(dir / "tree/.hidden/h.c", "int h;\n");
  std::unique_ptr<FileSystem> files = MakeSystemFileSystem();
  Options options;
  const char separator = files->Separator();
  const SourceTree walked = WalkSourceTree({tree}, options, dir / "tree/out", *files);
  std::vector<std::string> relative;
  for (const TreeFile& file : walked.files) relative.push_back(file.relative);
  EXPECT_EQ(relative, (std::vector<std::string>{"B.java", "a.c", "b/c/z.c"}));
  EXPECT_EQ(walked.folders, (std::vector<std::string>{"b", "b/c"}));
  ASSERT_EQ(walked.files.size(), 3u);
  // The tree's own path with the system's separator throughout.
  std::string native_tree = tree;
  std::replace(native_tree.begin(), native_tree.end(), '/', separator);
  EXPECT_EQ(walked.files[2].source_path,
            native_tree + separator + "b" + separator + "c" + separator + "z.c");
  EXPECT_TRUE(walked.files[1].regular);
  EXPECT_EQ(walked.files[1].size, 26u);

  ProjectRequest request;
  request.options.Out = OutputTarget::TEXT;
  request.output_dir = dir / "tree/out";
  request.paths = {tree};
  request.options_text = "--target text";
  for (const std::string value : {"1", "22"}) {
    const std::string statement = "return " + value + ";";
    WriteFileBytes(dir / "tree/a.c", "int a(void) { " + statement + " }\n");
    std::string problem;
    std::unique_ptr<ProjectPlan> plan = PlanProject(request, *files, problem);
    ASSERT_TRUE(plan) << problem;
    EXPECT_EQ(plan->tree.files.size(), 3u);  // the output folder is no part of the tree
    Quiet told;
    ASSERT_TRUE(RunProject(*plan, request, *files, told, problem)) << problem;
    EXPECT_TRUE(told.summary.all_reported && told.summary.manifest_written);
    EXPECT_NE(ReadFileBytes(dir / "tree/out/a.c.txt").find(statement), std::string::npos);
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "tree/out")) {
    EXPECT_NE(entry.path().extension(), ".new") << entry.path();
  }
}

}  // namespace
}  // namespace brenok
