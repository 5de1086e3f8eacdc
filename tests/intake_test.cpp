/*
 * Tests the way from a command line or a drop to finished jobs: text is split into paths, each
 * path is accepted or refused by its suffix, accepted ones go to the job, and failures are
 * gathered for the end. ProcessFileList tells the user through a shell, while RunFileBatch has
 * none and returns the same lists as a result. The fakes record what reaches them, and the job's
 * hook changes options in mid-batch to show when they are read.
 */
#include "app/intake.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "support/platform_fakes.h"
#include "support/shell_fakes.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;
using testing::RecordingFeedback;

struct SplitCase {
  const char* text;
  std::optional<FileList> expected;
};

// A word is quoted only if it starts with a mark and a later mark closes it. Inside, two marks
// stand for one, so "say ""hi"".c" gives say "hi".c. A blank or the end must follow the closing
// mark, or the whole text is rejected; with no closing mark, the first one stays as an ordinary
// character.
TEST(SplitCommandLine, FollowsTheQuotingRules) {
  const SplitCase cases[] = {
      {"a.c  b.c", FileList{"a.c", "b.c"}},
      {"\"C:\\My Files\\a.c\" b.c", FileList{"C:\\My Files\\a.c", "b.c"}},
      {"\"say \"\"hi\"\".c\"", FileList{"say \"hi\".c"}},
      {"ab\"c.c", FileList{"ab\"c.c"}},
      {"\"a.c", FileList{"\"a.c"}},
      {"\"a.c\"x", std::nullopt},
      {"\"\"", FileList{""}},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"  a.c  ", FileList{"a.c"}},
      // A tab is an ordinary character, also after a closing mark.
      {"a\tb.c", FileList{"a\tb.c"}},
      {"\"a.c\"\tb", std::nullopt},
      // A word with a mark inside stays unquoted: the blank after it ends it.
      {"ab\"c d\"", FileList{"ab\"c", "d\""}},
      // A lone mark at the end stays as it is.
      {"a.c \"", FileList{"a.c", "\""}},
      {"\"x y\" \"z w\"", FileList{"x y", "z w"}},
      {"日本語 \"ファイル 名.c\"", FileList{"日本語", "ファイル 名.c"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.text), c.expected) << "text: [" << c.text << "]";
  }
}

// CommandLineFiles turns a rejection into an empty list: the x after the closing mark drops b.c as
// well, although that word is well formed.
TEST(SplitCommandLine, RejectedTextNamesNoFiles) {
  EXPECT_TRUE(CommandLineFiles("\"a.c\"x b.c").empty());
  EXPECT_TRUE(CommandLineFiles("  ").empty());
  EXPECT_THAT(CommandLineFiles("a.c b.java"), ElementsAre("a.c", "b.java"));
}

// Records the files handed over and says which could not be read.
class FakeJob final : public FileJob {
 public:
  // The call is recorded first, so a file whose job throws still shows in runs. For a path in more
  // than one set, a throw wins over unreadable, and unreadable over unwritten.
  JobOutcome Run(const std::string& path, bool plain) override {
    runs.push_back({path, plain});
    // By now plain has been chosen for this file, so a target set by the hook shows from the next
    // file on.
    if (on_run) on_run(path);
    if (throws.count(path)) throw std::runtime_error("boom");
    if (unreadable.count(path)) return JobOutcome::Unreadable();
    if (auto it = unwritten.find(path); it != unwritten.end()) {
      return JobOutcome::Unwritten(it->second);
    }
    return JobOutcome::Reported();
  }
  struct Call {
    std::string path;
    bool plain;
    friend bool operator==(const Call&, const Call&) = default;
  };
  std::vector<Call> runs;
  std::set<std::string> unreadable;
  std::map<std::string, std::string> unwritten;  // path -> reason
  std::set<std::string> throws;
  std::function<void(const std::string&)> on_run;
};

// Each test sets the members it needs and then calls Run. The options must reach ProcessFileList
// as this very object, not a copy, because some tests change them from on_run during the batch.
struct Batch {
  Options options;
  FakeJob job;
  RecordingFeedback feedback;
  RecordingShell shell;
  BatchOutcome Run(const FileList& files, FileOrigin origin = FileOrigin::kCommandLine) {
    return ProcessFileList(files, origin, options, job, feedback, shell);
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& r : job.runs) paths.push_back(r.path);
    return paths;
  }
};

// The suffix is matched against the end of the upper-cased path with no dot required, refused
// paths share a single message, and a file named twice is processed twice.
TEST(ProcessFileList, AcceptsByUpperCasedSuffixInOrder) {
  struct Case {
    FileList files;
    std::vector<std::string> processed;
    std::string refused;  // the paths below the rejection message
  } cases[] = {
      {{"a.c", "B.java"}, {"a.c", "B.java"}, ""},
      {{"report.doc"}, {"report.doc"}, ""},  // DOC ends in C
      {{"x.h"}, {}, "\nx.h"},
      {{"1.txt", "2.txt", "m.c"}, {"m.c"}, "\n1.txt\n2.txt"},
      {{"x.cpp"}, {"x.cpp"}, ""},
      {{"same.c", "same.c"}, {"same.c", "same.c"}, ""},
  };
  for (const Case& c : cases) {
    Batch batch;
    EXPECT_EQ(batch.Run(c.files), BatchOutcome::kProcessed);
    EXPECT_EQ(batch.Paths(), c.processed);
    if (!c.refused.empty()) {
      EXPECT_THAT(batch.shell.messages, ElementsAre(kRejectionMessage + c.refused));
    } else {
      EXPECT_TRUE(batch.shell.messages.empty());
    }
  }
}

// Only the path is upper-cased, not the list entry: A.CPP does not end in cpp, so the lower-case
// entry matches nothing.
TEST(ProcessFileList, ListEntriesAsStored) {
  Batch lower;
  lower.options.C = {"cpp"};
  lower.options.JAVA = {};
  lower.Run({"a.cpp"});
  EXPECT_TRUE(lower.job.runs.empty());

  // Every path ends in the empty string, so one empty entry lets in files of any suffix, even
  // Makefile with none.
  Batch empty_entry;
  empty_entry.options.C = {"C", "", "CPP"};
  empty_entry.Run({"notes.txt", "Makefile"});
  EXPECT_THAT(empty_entry.Paths(), ElementsAre("notes.txt", "Makefile"));
  EXPECT_TRUE(empty_entry.shell.messages.empty());
}

TEST(ProcessFileList, PlainFollowsTheTargetOfTheMoment) {
  Batch batch;
  batch.options.Out = OutputTarget::WWW;
  // The menu switches the target while the first file is processed.
  batch.job.on_run = [&](const std::string&) { batch.options.Out = OutputTarget::TEXT; };
  batch.Run({"a.c", "b.c"});
  EXPECT_THAT(batch.job.runs, ElementsAre(FakeJob::Call{"a.c", false}, FakeJob::Call{"b.c", true}));

  for (auto [out, plain] : {std::pair{OutputTarget::TEXT, true},
                            {OutputTarget::CLIP, true},
                            {OutputTarget::WWW, false},
                            {OutputTarget::WWWX, false}}) {
    Batch one;
    one.options.Out = out;
    one.Run({"a.c"});
    ASSERT_EQ(one.job.runs.size(), 1u);
    EXPECT_EQ(one.job.runs[0].plain, plain);
  }
}

TEST(ProcessFileList, ExtensionListsReadForEachFile) {
  Batch batch;
  batch.job.on_run = [&](const std::string&) { batch.options.C = {"H"}; };
  batch.Run({"a.c", "b.h", "c.c"});
  EXPECT_THAT(batch.Paths(), ElementsAre("a.c", "b.h"));
  EXPECT_THAT(batch.shell.messages, ElementsAre(kRejectionMessage + std::string("\nc.c")));
}

// A refused file counts too: x.h gets its own band on the command line, hence three bands for two
// jobs.
TEST(ProcessFileList, BlueBandAfterEachCommandLineFileAndOnceAfterADrop) {
  Batch line;
  line.Run({"a.c", "x.h", "b.c"});
  ASSERT_EQ(line.feedback.bands.size(), 3u);
  for (const auto& band : line.feedback.bands) {
    EXPECT_EQ(band.colour, kBandBlue);
    EXPECT_EQ(band.fraction, 1.0);
  }

  Batch drop;
  drop.Run({"a.c", "x.h", "b.c"}, FileOrigin::kDrop);
  ASSERT_EQ(drop.feedback.bands.size(), 1u);
  EXPECT_EQ(drop.feedback.bands[0].colour, kBandBlue);
  EXPECT_EQ(drop.feedback.bands[0].fraction, 1.0);
}

// The refusal comes before any work, whatever the origin: no job, no band, one message.
TEST(ProcessFileList, ClipboardTargetTakesOneFile) {
  for (FileOrigin origin : {FileOrigin::kCommandLine, FileOrigin::kDrop}) {
    Batch two;
    two.options.Out = OutputTarget::CLIP;
    EXPECT_EQ(two.Run({"a.c", "b.c"}, origin), BatchOutcome::kClipboardRefused);
    EXPECT_TRUE(two.job.runs.empty());
    EXPECT_TRUE(two.feedback.bands.empty());
    EXPECT_THAT(two.shell.messages, ElementsAre(kClipboardOneFileMessage));
  }
  Batch one;
  one.options.Out = OutputTarget::CLIP;
  EXPECT_EQ(one.Run({"a.c"}), BatchOutcome::kProcessed);
  EXPECT_THAT(one.Paths(), ElementsAre("a.c"));
}

// An exception from a job ends that file only. boom.c goes into neither message, and /gone/a.c,
// tried twice, is listed once.
TEST(ProcessFileList, UnreadableFilesListedOnceAfterTheBatch) {
  Batch batch;
  batch.job.unreadable = {"/gone/a.c", "/gone/b.java"};
  batch.job.throws = {"boom.c"};
  batch.feedback.skips_expected = true;
  batch.Run({"/gone/a.c", "x.h", "boom.c", "ok.c", "/gone/b.java", "/gone/a.c"});
  // The job that failed was skipped, and only that one.
  EXPECT_THAT(batch.feedback.skipped, ElementsAre("file"));
  // Every accepted file was tried, whatever happened to the ones before.
  EXPECT_THAT(batch.Paths(),
              ElementsAre("/gone/a.c", "boom.c", "ok.c", "/gone/b.java", "/gone/a.c"));
  EXPECT_THAT(batch.shell.messages,
              ElementsAre(std::string(kRejectionMessage) + "\nx.h",
                          std::string(kUnreadableFilesMessage) + "\n/gone/a.c\n/gone/b.java"));
}

// Reports that could not be written are listed in one message after the
// others, each with its reason, and the batch still tried every file.
TEST(ProcessFileList, UnwrittenReportsListedWithTheirReasons) {
  Batch batch;
  batch.job.unreadable = {"/gone/a.c"};
  // An empty reason leaves out the brackets in the message, as c.java shows.
  batch.job.unwritten = {{"b.c", "/proc/self/~ks1.txt: No such file or directory"}, {"c.java", ""}};
  batch.Run({"b.c", "/gone/a.c", "c.java", "d.c"});
  EXPECT_THAT(batch.Paths(), ElementsAre("b.c", "/gone/a.c", "c.java", "d.c"));
  EXPECT_THAT(batch.shell.messages,
              ElementsAre(std::string(kUnreadableFilesMessage) + "\n/gone/a.c",
                          std::string(kUnwrittenReportsMessage) +
                              "\nb.c（/proc/self/~ks1.txt: No such file or directory）\nc.java"));
  // The same fake runs again without a shell, so the reason comes back as a separate field and not
  // as message text.
  const BatchResult result = RunFileBatch({"b.c", "d.c"}, FileOrigin::kDrop, batch.options,
                                          batch.job, batch.feedback, ClipboardFiles::kOne);
  EXPECT_THAT(result.unwritten, ElementsAre(UnwrittenReport{
                                    "b.c", "/proc/self/~ks1.txt: No such file or directory"}));
  EXPECT_TRUE(result.unreadable.empty());
}

// Repeats are removed before counting: many holds 1001 entries but 1000 distinct paths, so 20 are
// shown and 980 counted. Exactly twenty paths get no count line.
TEST(PathListMessage, ListsEachPathOnceAndCountsThoseBeyondTwenty) {
  FileList twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back("/s/" + std::to_string(i) + ".h");
  std::string twenty_lines;
  for (const std::string& path : twenty) twenty_lines += "\n" + path;
  FileList many = twenty;
  for (int i = 21; i <= 1000; ++i) many.push_back("/s/" + std::to_string(i) + ".h");
  many.push_back("/s/1.h");  // given twice: counted once
  const struct {
    FileList paths;
    std::string lines;
  } cases[] = {
      {{}, ""},
      {{"a.h", "b.h", "a.h"}, "\na.h\nb.h"},
      {twenty, twenty_lines},
      {many, twenty_lines + "\n… 他980件"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathListMessage(kRejectionMessage, c.paths), kRejectionMessage + c.lines)
        << c.paths.size();
  }
}

// Unlike the messages of ProcessFileList, the result keeps repeats: x.h and /gone/a.c are each
// there twice, and the three runs are /gone/a.c, ok.c and /gone/a.c again.
TEST(RunFileBatch, GivesEveryRefusedAndUnreadablePathAndTellsNothing) {
  FakeJob job;
  job.unreadable = {"/gone/a.c"};
  RecordingFeedback feedback;
  Options options;
  options.Out = OutputTarget::CLIP;
  // The command line's clipboard text takes any number of files.
  const BatchResult result =
      RunFileBatch({"/gone/a.c", "x.h", "ok.c", "/gone/a.c", "x.h"}, FileOrigin::kCommandLine,
                   options, job, feedback, ClipboardFiles::kAny);
  EXPECT_EQ(result.outcome, BatchOutcome::kProcessed);
  EXPECT_THAT(result.refused, ElementsAre("x.h", "x.h"));
  EXPECT_THAT(result.unreadable, ElementsAre("/gone/a.c", "/gone/a.c"));
  EXPECT_EQ(job.runs.size(), 3u);

  // kOne brings the one-file limit back. The job is shared with the first batch, so a count still
  // at 3 proves that nothing new was started.
  const BatchResult refused =
      RunFileBatch({"a.c", "b.c"}, FileOrigin::kDrop, options, job, feedback, ClipboardFiles::kOne);
  EXPECT_EQ(refused.outcome, BatchOutcome::kClipboardRefused);
  EXPECT_EQ(job.runs.size(), 3u);
}

}  // namespace
}  // namespace brenok
