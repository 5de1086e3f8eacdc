#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/run_lock.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using Outcome = RunLocks::Taken::Outcome;
using testing::TempDir;

// A lock is one run's while it is held, by this process or another, and
// free again once it is destroyed or its process is killed.
TEST(PosixRunLocks, HeldUntilReleasedOrItsProcessDies) {
  TempDir dir;
  const std::string path = dir / "lock";
  const std::unique_ptr<RunLocks> locks = MakeSystemRunLocks();
  {
    RunLocks::Taken first = locks->TryLock(path);
    ASSERT_EQ(first.outcome, Outcome::kTaken) << first.reason;
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(locks->TryLock(path).outcome, Outcome::kBusy);
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunLocks::Taken held = locks->TryLock(path);
    const char told = held.outcome == Outcome::kTaken ? 'y' : 'n';
    (void)!::write(ready[1], &told, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char told = 0;
  ASSERT_EQ(::read(ready[0], &told, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(told, 'y');
  EXPECT_EQ(locks->TryLock(path).outcome, Outcome::kBusy);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(locks->TryLock(path).outcome, Outcome::kTaken);
}

// A link planted at the lock's place is not followed out of the folder.
TEST(PosixRunLocks, ALinkIsNotFollowed) {
  TempDir dir;
  std::filesystem::create_symlink(dir / "elsewhere", dir / "lock");
  const RunLocks::Taken taken = MakeSystemRunLocks()->TryLock(dir / "lock");
  EXPECT_EQ(taken.outcome, Outcome::kFailed);
  EXPECT_FALSE(taken.reason.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

}  // namespace
}  // namespace brenok
