#include "project/folder_lock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "project/project_manifest.h"
#include "project/project_run.h"
#include "support/platform_fakes.h"
#include "support/run_lock_fake.h"

namespace brenok {
namespace {

using testing::FakeFileSystem;
using testing::FakeRunLocks;

constexpr char kFolder[] = "/work/out";
constexpr char kLockPath[] = "/work/out/.brenok-lock";

// Only a folder that may take a project report is locked (and made when
// missing); a folder of someone else's is left untouched for the claim to
// refuse.
TEST(FolderLock, LocksOnlyAFolderThatMayTakeAProjectReport) {
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem&)> setup;
    bool locked;
  };
  const std::vector<Case> cases = {
      {"missing", [](FakeFileSystem&) {}, true},
      {"empty", [](FakeFileSystem& fake) { fake.folders.insert(kFolder); }, true},
      {"a project's", [](FakeFileSystem& fake) { fake.Put("/work/out/.brenok-project", "x"); },
       true},
      {"the lock file alone", [](FakeFileSystem& fake) { fake.Put(kLockPath, ""); }, true},
      {"someone else's", [](FakeFileSystem& fake) { fake.Put("/work/out/thesis.tex", "mine"); },
       false},
      {"a file", [](FakeFileSystem& fake) { fake.Put(kFolder, "a file"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFileSystem fake;
    c.setup(fake);
    const size_t files_before = fake.files.size();
    FakeRunLocks locks;
    const FolderLock lock = LockOutputFolder(fake, locks, kFolder);
    EXPECT_FALSE(lock.busy);
    EXPECT_EQ(lock.lock != nullptr, c.locked);
    EXPECT_EQ(locks.Held(kLockPath), c.locked);
    EXPECT_EQ(locks.tried.size(), c.locked ? 1u : 0u);
    EXPECT_EQ(fake.files.size(), files_before);  // the fake's locks make no file
    if (c.locked) {
      EXPECT_EQ(fake.folders.count(kFolder), 1u);
    }
  }
}

// A second run is told the folder is busy until the first one's lock goes;
// a system that gives no lock leaves the run to go on unlocked.
TEST(FolderLock, ASecondRunIsBusyUntilTheFirstEnds) {
  FakeFileSystem fake;
  FakeRunLocks locks;
  {
    const FolderLock first = LockOutputFolder(fake, locks, kFolder);
    ASSERT_TRUE(first.lock);
    const FolderLock second = LockOutputFolder(fake, locks, kFolder);
    EXPECT_TRUE(second.busy);
    EXPECT_FALSE(second.lock);
  }
  EXPECT_TRUE(LockOutputFolder(fake, locks, kFolder).lock);
  locks.fail = true;
  const FolderLock unlocked = LockOutputFolder(fake, locks, kFolder);
  EXPECT_FALSE(unlocked.busy);
  EXPECT_FALSE(unlocked.lock);
}

// The lock file a stopped run leaves does not make the folder someone
// else's, and no source page takes its name.
TEST(FolderLock, TheLockFileAloneLeavesTheFolderFree) {
  FakeFileSystem fake;
  fake.Put(kLockPath, "");
  fake.Put("/work/tree/a.c", "int f(void) { return 0; }\n");
  ProjectRequest request;
  request.output_dir = kFolder;
  request.paths = {"/work/tree"};
  request.options_text = "--target text";
  std::string problem;
  const std::unique_ptr<ProjectPlan> plan = PlanProject(request, fake, problem);
  ASSERT_TRUE(plan) << problem;
  EXPECT_FALSE(plan->manifest);
}

}  // namespace
}  // namespace brenok
