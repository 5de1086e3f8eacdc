/*
 * Checks the drop window's start-up, batches and closing against fakes instead of a real window
 * and real reports. The fixture wires them together, with the view and the shell writing to one
 * log, so that moves, raises and message boxes can be compared in a single order. Files go to a
 * scripted job whose hook lets a test act in the middle of a batch, by dropping more files or
 * closing the window. StartUp runs first, and the recorded settings and two counters then show
 * which closing steps ran. The last tests cover the report place that stops at an end request and
 * the keys that open the menu.
 */
#include "app/window_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/settings.h"
#include "support/platform_fakes.h"
#include "support/shell_fakes.h"

namespace brenok {
namespace {

// Records what the model does to the window, in order.
class RecordingView final : public DropWindowView {
 public:
  void MoveTo(PixelPoint p) override {
    position = p;
    log.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  // Gives back whatever `position` holds, so a test plays the user dragging the window by
  // assigning the field, which leaves no entry in the log.
  PixelPoint Position() const override { return position; }
  int Dpi() const override { return dpi; }
  // One screen of 1024 by 768 with its corner at 0,0; the far edges are outside, so 1023,767 is on
  // it and 1024,767 is not.
  bool IsOnScreen(PixelPoint p) const override {
    return p.x >= 0 && p.y >= 0 && p.x < 1024 && p.y < 768;
  }
  // Ignores the rectangles and returns the outcome the test chose, which is how the failure paths
  // are reached.
  ShapeOutcome ApplyShape(const std::array<ShapeRect, kShapeRectCount>&) override {
    log.push_back("shape");
    return shape;
  }
  void Show() override { log.push_back("show"); }
  void Hide() override { log.push_back("hide"); }
  void RaiseTopmost() override { log.push_back("raise"); }
  void LowerToBottom() override { log.push_back("lower"); }

  PixelPoint position;
  int dpi = 96;
  ShapeOutcome shape = ShapeOutcome::kShaped;
  std::vector<std::string> log;
};

// A shell that logs its boxes into the view's log, to see the lowering.
class LoggingShell final : public ShellServices {
 public:
  // Keeps a reference to the log, so the view that owns it must be built first and outlive the
  // shell, as the member order in WindowFixture ensures.
  explicit LoggingShell(std::vector<std::string>& log) : log_(log) {}
  void ShowMessage(const std::string& text) override { log_.push_back("message " + text); }
  std::string InputBox(const std::string&, const std::string&) override { return ""; }
  std::string ChooseFolder(const std::string&, const std::string&) override { return ""; }

 private:
  std::vector<std::string>& log_;
};

class FunctionJob final : public FileJob {
 public:
  // The depth is raised around the hook, so a Run started from inside another would push max_depth
  // to 2. The run is recorded before the hook is called, so a hook sees its own file in `runs`.
  JobOutcome Run(const std::string& path, bool plain) override {
    ++depth;
    max_depth = std::max(max_depth, depth);
    runs.push_back(path + (plain ? " plain" : " html"));
    if (on_run) on_run(path);
    --depth;
    return outcome;
  }
  JobOutcome outcome;
  std::function<void(const std::string&)> on_run;
  std::vector<std::string> runs;
  int depth = 0;
  int max_depth = 0;
};

class NoCanvas final : public BandCanvas {
 public:
  void FillBand(const ShapeRect&, Rgb) override {}
};
class CountingPump final : public EventPump {
 public:
  void RunPendingEvents() override { ++runs; }
  int runs = 0;
};

class NoActions final : public MenuActions {
 public:
  void OpenExtensionDialog() override {}
  void OpenVersionDialog() override {}
  void EndProgram() override {}
};

// Members are built in the order declared, and later ones take references to earlier ones, so
// `window` must stay last. The options are loaded in the body, after the window exists; it sees
// them, and later changes by a test, because it works on the same object.
struct WindowFixture {
  WindowFixture() {
    LoadOptions(settings, options);
    settings.writes.clear();
  }
  testing::MemorySettingsStore settings;
  Options options;
  RecordingView view;
  LoggingShell toolkit{view.log};
  NoCanvas canvas;
  CountingPump pump;
  testing::FakeClock clock{25};
  WindowFeedback feedback{canvas, pump, clock};
  FunctionJob job;
  RecordingShell menu_shell;
  NoActions actions;
  PopupMenu menu{options, settings, menu_shell, actions, "/tmp/"};
  EndRequest end;
  int temp_deletions = 0;
  int program_ends = 0;
  // The last two arguments stand for deleting the temporary files and ending the program; here
  // they only count, so a test can tell a closing step that ran twice from one that ran once.
  DropWindow window{{options, settings, toolkit, view, feedback, job, menu, end,
                     [this] { ++temp_deletions; }, [this] { ++program_ends; }}};
};

TEST(DropWindow, StartsAtTheSavedPositionOrTheCornerWhenNoScreenShowsIt) {
  struct Case {
    float left;
    float top;
    std::string move;
  } cases[] = {
      {1500, 3000, "move 100,200"}, {0, 0, "move 0,0"},
      {-480, 0, "move 0,0"},    // wholly to the left of the screen
      {-225, 0, "move -15,0"},  // half outside, its middle still shown
      {150000, 150000, "move 0,0"},
  };
  for (const Case& c : cases) {
    WindowFixture f;
    f.options.Left = c.left;
    f.options.Top = c.top;
    EXPECT_EQ(f.window.StartUp({}), DropWindow::StartOutcome::kWaiting);
    // The move comes before the show, so the window first appears in its place; the shape and the
    // raise follow.
    EXPECT_EQ(f.view.log, (std::vector<std::string>{c.move, "show", "shape", "raise"})) << c.left;
    EXPECT_TRUE(f.job.runs.empty());
  }
}

// Twips are 1/1440 inch: positions are placed and saved at the window's DPI,
// so a file written at one DPI puts the window where its twips say at another.
TEST(DropWindow, PositionsAreTwipsAtTheWindowsDpi) {
  // A pixel is 1440 / dpi twips: 10 at 144 DPI, so 1500 is placed at 150, and 7.5 at 192, so 1440
  // is placed at 192. Saving goes the other way and rounds: 3 pixels are 22.5 twips, saved as 23,
  // and 1 pixel is 7.5, saved as 8. A DPI of 0 counts as 96.
  const struct {
    int dpi;
    float twips_left;
    float twips_top;
    PixelPoint placed;
    PixelPoint moved_to;
    std::string saved_left;
    std::string saved_top;
  } cases[] = {
      {96, 1500, 3000, {100, 200}, {100, 7}, "Location/Left=1500", "Location/Top=105"},
      {144, 1500, 3000, {150, 300}, {150, 7}, "Location/Left=1500", "Location/Top=70"},
      {192, 1440, 720, {192, 96}, {3, 1}, "Location/Left=23", "Location/Top=8"},
      {0, 1500, 3000, {100, 200}, {100, 7}, "Location/Left=1500", "Location/Top=105"},  // unknown
  };
  for (const auto& c : cases) {
    WindowFixture f;
    f.view.dpi = c.dpi;
    f.options.Left = c.twips_left;
    f.options.Top = c.twips_top;
    f.window.StartUp({});
    EXPECT_EQ(f.view.position, c.placed) << c.dpi;
    f.view.position = c.moved_to;
    f.window.Close();
    const std::vector<std::string> lines = f.settings.WriteLines();
    // Stops the test before the indexing below would go past the end of a shorter list.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], c.saved_left) << c.dpi;
    EXPECT_EQ(lines[2], c.saved_top) << c.dpi;
  }
}

TEST(DropWindow, CommandLineRunProcessesTheFilesAndEndsWithoutClosingSteps) {
  WindowFixture f;
  f.options.Out = OutputTarget::WWW;
  bool menu_restricted = false;
  // Read from inside the job, because the restriction is lifted again by the time StartUp returns.
  f.job.on_run = [&](const std::string&) { menu_restricted = f.menu.batch_running(); };
  EXPECT_EQ(f.window.StartUp({"/src/a.c", "/src/b.java", "/src/notes.txt"}),
            DropWindow::StartOutcome::kEnded);
  EXPECT_EQ(f.job.runs, (std::vector<std::string>{"/src/a.c html", "/src/b.java html"}));
  EXPECT_TRUE(menu_restricted);
  EXPECT_FALSE(f.menu.batch_running());
  // The rejection message with the window lowered, then raised again.
  const std::vector<std::string> tail(f.view.log.end() - 3, f.view.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "lower",
                      "message 登録されていない拡張子のファイルは処理できません。\n/src/notes.txt",
                      "raise"}));
  // A finished command-line run is reported by the kEnded result alone: no settings are saved and
  // neither counter moves.
  EXPECT_TRUE(f.settings.writes.empty());
  EXPECT_EQ(f.temp_deletions, 0);
  EXPECT_EQ(f.program_ends, 0);
}

TEST(DropWindow, FailedShapeShowsTheMessageOfItsStepAndRunsTheClosingSteps) {
  const struct {
    ShapeOutcome outcome;
    std::string message;
  } cases[] = {
      {ShapeOutcome::kRegionFailed, "message リージョンデータの読み込みに失敗しました。"},
      {ShapeOutcome::kWindowRefused, "message 窓の整形に失敗しました。"},
  };
  for (const auto& c : cases) {
    WindowFixture f;
    f.view.shape = c.outcome;
    EXPECT_EQ(f.window.StartUp({"/src/a.c"}), DropWindow::StartOutcome::kEnded);
    // Start-up breaks off at the shape: the one raise belongs to the message box, which lowers the
    // window first and raises it afterwards, and the hide comes from closing. The file on the
    // command line is never run.
    EXPECT_EQ(f.view.log, (std::vector<std::string>{"move 0,0", "show", "shape", "lower", c.message,
                                                    "raise", "hide"}));
    EXPECT_TRUE(f.job.runs.empty());
    EXPECT_EQ(f.settings.writes.size(), 5u);
    EXPECT_EQ(f.temp_deletions, 1);
    EXPECT_EQ(f.program_ends, 1);
  }
}

TEST(DropWindow, ClosingSavesThePositionInTwipsAndTheExitKeys) {
  WindowFixture f;
  f.window.StartUp({});
  // Closing must save where the window is now, not where it started: 100 * 15 = 1500 and 7 * 15 =
  // 105.
  f.view.position = {100, 7};
  f.options.Out = OutputTarget::CLIP;
  f.options.Tab = 3;
  f.window.Close();
  f.window.Close();  // once only
  // Exactly these five lines in this order, although Close was called twice. Other tests rely on
  // the count of five to recognise a complete save.
  EXPECT_EQ(f.settings.WriteLines(),
            (std::vector<std::string>{"Option/Ifdef=WIN32", "Location/Left=1500",
                                      "Location/Top=105", "Option/Out=CLIP", "Option/Tab="}));
  EXPECT_EQ(f.view.log.back(), "hide");
  EXPECT_EQ(f.temp_deletions, 1);
  EXPECT_EQ(f.program_ends, 1);
}

TEST(DropWindow, DropRestrictsTheMenuForTheBatchAndIgnoresEmptyDrops) {
  WindowFixture f;
  f.window.StartUp({});
  std::vector<std::string> shown_during;
  // The menu is read while a file is being processed, since the restriction exists only during the
  // batch. Separators are left out, so the list holds just the entries a user could choose.
  f.job.on_run = [&](const std::string&) {
    for (const MenuItem& item : f.menu.Items()) {
      if (item.visible && item.kind != MenuItemKind::kSeparator) shown_during.push_back(item.name);
    }
  };
  f.window.OnFilesDropped({});
  EXPECT_TRUE(f.job.runs.empty());
  f.window.OnFilesDropped({"/src/x.cpp"});
  EXPECT_EQ(f.job.runs, (std::vector<std::string>{"/src/x.cpp plain"}));
  EXPECT_EQ(shown_during, (std::vector<std::string>{"mieie", "mJavaC", "mver", "mend"}));
  EXPECT_FALSE(f.menu.batch_running());
}

TEST(DropWindow, ClipboardTargetRefusesADropOfTwoFiles) {
  WindowFixture f;
  f.window.StartUp({});
  f.options.Out = OutputTarget::CLIP;
  f.window.OnFilesDropped({"/src/a.c", "/src/b.c"});
  EXPECT_TRUE(f.job.runs.empty());
  // The last entry is the raise after the box, so the message is the one before it.
  EXPECT_EQ(f.view.log.end()[-2],
            "message クリップボード出力時にはファイルは１つしか指定できません。");
  EXPECT_FALSE(f.menu.batch_running());
}

TEST(DropWindow, ADropDuringABatchWaitsForIt) {
  WindowFixture f;
  f.window.StartUp({});
  // The drops arrive while the first file is still running. They must wait behind the second file
  // of the current batch and then run in the order they came; a max_depth of 1 shows that no run
  // was nested in another.
  f.job.on_run = [&](const std::string& path) {
    if (path == "/src/1.c") {
      f.window.OnFilesDropped({"/src/3.c"});
      f.window.OnFilesDropped({"/src/4.c"});
    }
  };
  f.window.OnFilesDropped({"/src/1.c", "/src/2.c"});
  EXPECT_EQ(f.job.runs, (std::vector<std::string>{"/src/1.c plain", "/src/2.c plain",
                                                  "/src/3.c plain", "/src/4.c plain"}));
  EXPECT_EQ(f.job.max_depth, 1);
}

TEST(DropWindow, EndingDuringABatchSkipsTheRestAndClosesOnceItUnwinds) {
  WindowFixture f;
  f.window.StartUp({});
  // Starts at -1 so that a hook that never ran cannot pass for the expected 0 writes.
  int writes_when_asked = -1;
  f.job.on_run = [&](const std::string& path) {
    if (path == "/src/1.c") {
      f.window.OnFilesDropped({"/src/queued.c"});
      // Closing inside a batch only hides the window and notes the request; saving, deleting and
      // ending wait until the job has returned.
      f.window.Close();
      writes_when_asked = static_cast<int>(f.settings.writes.size());
      EXPECT_EQ(f.view.log.back(), "hide");  // gone from the screen at once
      EXPECT_EQ(f.temp_deletions, 0);        // not under the running report
    }
  };
  // Taken after StartUp, so that only event pumping caused by the drop is counted.
  const int pumped_before = f.pump.runs;
  // Besides the running file, the batch has one that must be skipped and one of an unregistered
  // kind, whose usual rejection message must not appear once the end is requested.
  f.window.OnFilesDropped({"/src/1.c", "/src/2.c", "/src/refused.txt"});
  EXPECT_EQ(f.job.runs, (std::vector<std::string>{"/src/1.c plain"}));
  EXPECT_EQ(writes_when_asked, 0);
  EXPECT_EQ(f.settings.writes.size(), 5u);
  EXPECT_EQ(f.temp_deletions, 1);
  EXPECT_EQ(f.program_ends, 1);
  EXPECT_EQ(f.pump.runs, pumped_before + 1);  // only the one before the batch
  for (const std::string& entry : f.view.log) EXPECT_EQ(entry.find("message"), std::string::npos);
  // A drop after closing is ignored: the number of runs stays at 1.
  f.window.OnFilesDropped({"/src/late.c"});
  EXPECT_EQ(f.job.runs.size(), 1u);
}

TEST(DropWindow, EndingDuringACommandLineRunRunsTheClosingSteps) {
  WindowFixture f;
  f.job.on_run = [&](const std::string&) { f.window.Close(); };
  // Unlike a command-line run that finishes by itself, one that is ended from inside skips the
  // remaining file and does run the closing steps.
  EXPECT_EQ(f.window.StartUp({"/src/a.c", "/src/b.c"}), DropWindow::StartOutcome::kEnded);
  EXPECT_EQ(f.job.runs.size(), 1u);
  EXPECT_EQ(f.temp_deletions, 1);
  EXPECT_EQ(f.program_ends, 1);
}

class RecordingPlace final : public ReportPlace {
 public:
  Page CreatePage(std::string_view extension, PageRole) override {
    return {"/tmp/~ks1" + std::string(extension), std::make_unique<StringSink>()};
  }
  // Cuts off the five characters of "/tmp/", so the path must be at least that long; substr throws
  // on a shorter one.
  std::string FileNameOf(const std::string& path) const override { return path.substr(5); }
  void OpenReport(const std::string& path, bool) override { opened.push_back(path); }
  std::vector<std::string> opened;
};

TEST(EndAwareReportPlace, MakesAndOpensNothingOnceTheEndIsRequested) {
  RecordingPlace inner;
  EndRequest end;
  EndAwareReportPlace place(inner, end);
  // Before the end is requested, calls pass through to the inner place; this makes sure that the
  // null sink below comes from the request.
  EXPECT_NE(place.CreatePage(".txt", PageRole::kReport).sink, nullptr);
  place.OpenReport("/tmp/~ks1.txt", false);
  end.Set();
  const ReportPlace::Page page = place.CreatePage(".htm", PageRole::kReport);
  // A null sink with an empty path is how a caller learns that no page was made.
  EXPECT_EQ(page.sink, nullptr);
  EXPECT_EQ(page.path, "");
  place.OpenReport("/tmp/~ks2.htm", false);
  EXPECT_EQ(inner.opened, (std::vector<std::string>{"/tmp/~ks1.txt"}));
  // Asking for a file name makes and opens nothing, so it still works after the end.
  EXPECT_EQ(place.FileNameOf("/tmp/~ks1.txt"), "~ks1.txt");
}

// The keys that open the menu and where it shows: one rule for both views.
TEST(DropWindow, MenuKeyAndShiftF10OpenTheMenuBelowTheWindow) {
  // The Menu key opens the menu with or without Shift, F10 only with it, and Shift does nothing
  // for another key.
  const struct {
    WindowKey key;
    bool shift;
    bool opens;
  } cases[] = {
      {WindowKey::kMenu, false, true},  {WindowKey::kMenu, true, true},
      {WindowKey::kF10, true, true},    {WindowKey::kF10, false, false},
      {WindowKey::kOther, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyOpensMenu(c.key, c.shift), c.opens) << static_cast<int>(c.key) << c.shift;
  }
  // The left edge stays and the height is added to the top: 50 + 32 = 82.
  EXPECT_EQ(KeyboardMenuPoint({100, 50}, 32), (PixelPoint{100, 82}));
}

}  // namespace
}  // namespace brenok
