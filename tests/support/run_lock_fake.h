#ifndef BRENOK_TESTS_SUPPORT_RUN_LOCK_FAKE_H_
#define BRENOK_TESTS_SUPPORT_RUN_LOCK_FAKE_H_

#include <memory>
#include <set>
#include <string>

#include "platform/run_lock.h"

namespace brenok::testing {

// Run locks in memory: a path is busy while a lock on it is held; `fail`
// makes every lock fail with a reason, as a file system without locks.
class FakeRunLocks final : public RunLocks {
 public:
  Taken TryLock(const std::string& path) override {
    Taken taken;
    tried.insert(path);
    if (fail) {
      taken.reason = "No locks available";
    } else if (held_->count(path)) {
      taken.outcome = Taken::Outcome::kBusy;
    } else {
      taken.outcome = Taken::Outcome::kTaken;
      taken.lock = std::make_unique<FakeHeld>(held_, path);
    }
    return taken;
  }
  bool Held(const std::string& path) const { return held_->count(path) > 0; }

  bool fail = false;
  std::set<std::string> tried;  // every path a lock was asked for

 private:
  class FakeHeld final : public RunLocks::Held {
   public:
    FakeHeld(std::shared_ptr<std::set<std::string>> held, std::string path)
        : held_(std::move(held)), path_(std::move(path)) {
      held_->insert(path_);
    }
    ~FakeHeld() override { held_->erase(path_); }

   private:
    std::shared_ptr<std::set<std::string>> held_;
    std::string path_;
  };
  std::shared_ptr<std::set<std::string>> held_ = std::make_shared<std::set<std::string>>();
};

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_RUN_LOCK_FAKE_H_
