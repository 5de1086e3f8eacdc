#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/run_lock.h"
#include "support/scratch_folder_win32.h"

namespace brenok {
namespace {

using Outcome = RunLocks::Taken::Outcome;
using testing::ScratchFolder;

// A lock is one run's while it is held, and free again once released; the
// lock file stays, readable by others meanwhile.
TEST(WindowsRunLocks, HeldUntilReleased) {
  ScratchFolder scratch("brenok ロック");
  const std::string path = scratch.Child(".brenok-lock");
  const std::unique_ptr<RunLocks> locks = MakeSystemRunLocks();
  {
    RunLocks::Taken first = locks->TryLock(path);
    ASSERT_EQ(first.outcome, Outcome::kTaken) << first.reason;
    EXPECT_EQ(locks->TryLock(path).outcome, Outcome::kBusy);
  }
  EXPECT_EQ(locks->TryLock(path).outcome, Outcome::kTaken);
  EXPECT_TRUE(MakeSystemFileSystem()->Exists(path));
}

}  // namespace
}  // namespace brenok
