#ifndef BRENOK_TESTS_SUPPORT_PLATFORM_FAKES_H_
#define BRENOK_TESTS_SUPPORT_PLATFORM_FAKES_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/feedback.h"
#include "platform/file_system.h"
#include "platform/launcher.h"
#include "platform/settings_store.h"

namespace brenok::testing {

// Settings in memory, matched like the file (names without regard to ASCII
// case, values cut at 510 bytes); records every write in order.
class MemorySettingsStore final : public SettingsStore {
 public:
  struct Written {
    std::string section, key, value;
    friend bool operator==(const Written&, const Written&) = default;
  };
  std::string Read(const std::string& section, const std::string& key) override;
  void Write(const std::string& section, const std::string& key, const std::string& value) override;
  // Sets a value without recording it.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // The writes so far as "Section/Key=Value" lines, in order.
  std::vector<std::string> WriteLines() const;

  std::vector<Written> writes;

 private:
  std::map<std::string, std::string> values_;  // "section\nkey", lower case
};

// Records every band drawing and counts the event runs; an optional hook
// runs at each event run (a menu command arriving mid-batch).
class RecordingFeedback final : public Feedback {
 public:
  struct Band {
    Rgb colour;
    double fraction;
  };
  void ProgressBand(Rgb colour, double fraction) override { bands.push_back({colour, fraction}); }
  void LetEventsRun() override {
    ++event_runs;
    if (on_events) on_events();
  }
  // Records the step; fails the test unless it said it expects skips.
  void StepSkipped(std::string_view step) override {
    skipped.emplace_back(step);
    if (!skips_expected) ADD_FAILURE() << "a guarded step was skipped: " << step;
  }
  std::vector<Band> bands;
  int event_runs = 0;
  std::function<void()> on_events;
  std::vector<std::string> skipped;  // names of the skipped steps, in order
  bool skips_expected = false;
};

// A clock that moves when slept on, by `step` at every look, or by hand.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(uint32_t step_per_look = 0) : step(step_per_look) {}
  uint32_t TickCount() override { return now += step; }
  void SleepFor(uint32_t milliseconds) override {
    now += milliseconds;
    slept += milliseconds;
  }
  uint32_t now = 0;
  uint32_t step;
  uint64_t slept = 0;
};

// The names of the entries of `folder`, sorted; empty when it cannot be
// listed.
std::vector<std::string> EntryNames(FileSystem& files, const std::string& folder);

// Files in memory under '/' paths. Faults: the Nth creation fails, the Nth
// write fails, folders may refuse new files, the disk may hold only so many
// bytes, files that cannot be read, and folders that vanish when listed.
// Its calls may come from several threads at once (the jobs of a project
// report); the fields are for the test to set before and read after.
class FakeFileSystem final : public FileSystem {
 public:
  struct File {
    std::string bytes;
    bool open = false;
    int handle_writes = 0;  // writes through the creating handle
    Access access = Access::kOwnerOnly;
    int64_t modified = 0;  // the fake clock's tick of the last change
    uint64_t number = 0;   // the file's number, new for each created file
    // Bytes that appear at the end of the file once a read has begun: a
    // file still being written.
    std::string growth;
  };

  char Separator() const override { return '/'; }
  bool IsFolder(const std::string& path) override;
  std::string SystemTempFolder() override { return system_temp; }
  FileStatus ReadFile(const std::string& path, size_t max_bytes, ReadBuffer& buffer) override;
  FileStatus Stat(const std::string& path, Links links, FileInfo& info) override;
  FileStatus ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) override;
  Created CreateNewFile(const std::string& path, Access access) override;
  FileStatus RenameOver(const std::string& from, const std::string& to) override;
  FileStatus RemoveFile(const std::string& path) override;
  FileStatus RemoveEmptyFolder(const std::string& path) override;
  FileStatus MakeFolders(const std::string& path) override;
  // Relative paths lie under working_folder.
  std::string FullPath(const std::string& path) override {
    return path.starts_with('/') ? path : working_folder + path;
  }
  bool Exists(const std::string& path) override;

  // The number of files still open for writing.
  int OpenFiles() const {
    int open = 0;
    for (const auto& [path, file] : files) open += file.open ? 1 : 0;
    return open;
  }
  // Adds an existing file, and the folders above it.
  void Put(const std::string& path, const std::string& bytes);

  std::map<std::string, File> files;
  std::set<std::string> folders{"/tmp"};
  std::map<std::string, std::string> links;  // a link's path and the path it leads to
  std::set<std::string> others;              // FIFOs and devices: listed, never read
  std::set<std::string> read_only_folders;
  std::set<std::string> unreadable;  // files whose reads fail
  // Paths whose look (Stat) fails, with the reason: a name the system will
  // not look at, such as a Windows device name.
  std::map<std::string, std::string> failing_looks;
  std::set<std::string> vanishing_folders;  // gone (with all below) when listed
  std::string system_temp = "/tmp/";
  int fail_creation = 0;  // creation attempt number (from 1) that fails; 0: none
  int creations = 0;      // creation attempts so far
  int fail_write = 0;     // write number (from 1, over all files) that fails; 0: none
  int fail_rename = 0;    // rename number (from 1) that fails; 0: none
  // Rename number (from 1) from which every rename fails, as if the run
  // had been stopped there; 0: none.
  int fail_renames_from = 0;
  int renames = 0;  // rename attempts so far
  int writes = 0;   // writes so far
  int existence_checks = 0;
  int listings = 0;                // folders listed so far
  uint64_t bytes_read = 0;         // bytes handed out by ReadFile so far
  std::vector<std::string> reads;  // the paths ReadFile was asked for, in order
  int64_t tick = 0;                // the fake clock of modification times
  uint64_t next_number = 1;
  std::vector<std::string> deleted;
  std::vector<std::pair<std::string, std::string>> renamed;
  std::string working_folder = "/work/";
  // Bytes the disk still takes; a write that does not fit fails, having
  // written what fitted.
  size_t free_bytes = static_cast<size_t>(-1);

 private:
  friend class FakeHandle;

  // The path a link at `path` leads to, links followed; `path` itself
  // when it is no link.
  std::string Resolved(const std::string& path) const;
  bool Taken(const std::string& path) const {
    return files.count(path) || folders.count(path) || links.count(path) || others.count(path);
  }

  std::recursive_mutex mutex_;
  File& Touched(File& file) {
    file.modified = ++tick;
    return file;
  }
};

// Answers handler look-ups with a prepared result and records the programs
// started.
class FakeLauncher final : public Launcher {
 public:
  // An empty path (no page could be created) finds nothing, as on the
  // real system.
  HandlerLookup FindHandler(const std::string& path) override {
    looked_up.push_back(path);
    if (path.empty()) return {kHandlerFileNotFound, {}};
    return handler;
  }
  bool Start(const std::vector<std::string>& argv) override {
    started.push_back(argv);
    if (on_start) on_start();
    return start_succeeds;
  }
  // Opens as the default does (starting the command), then answers
  // `open_result`.
  int OpenWithHandler(const HandlerLookup& found, const std::string& path) override {
    Launcher::OpenWithHandler(found, path);
    if (open_result == kHandlerFound && looks_until_settled > 0) ++pending;
    return open_result;
  }
  // Each opening stays pending for `looks_until_settled` looks, then fails
  // with `later_failure` (0: it worked).
  bool OpeningsPending() const override { return pending > 0; }
  std::vector<int> TakeFailedOpenings() override {
    ++looks;
    std::vector<int> failed;
    if (pending > 0 && looks % looks_until_settled == 0) {
      for (; pending > 0; --pending) {
        if (later_failure != 0) failed.push_back(later_failure);
      }
    }
    return failed;
  }
  HandlerLookup handler{kHandlerFound, {"xdg-open"}};
  int looks_until_settled = 0;
  int later_failure = 0;
  int pending = 0;
  int looks = 0;
  int open_result = kHandlerFound;
  bool start_succeeds = true;
  std::vector<std::string> looked_up;
  std::vector<std::vector<std::string>> started;
  std::function<void()> on_start;  // runs as a program starts
};

class FakeClipboard final : public Clipboard {
 public:
  bool SetText(const std::string& utf8) override {
    if (!reachable) return false;
    text = utf8;
    ++sets;
    return true;
  }
  bool reachable = true;
  std::string text;
  int sets = 0;
};

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_PLATFORM_FAKES_H_
