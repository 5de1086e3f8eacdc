/*
 * Drives the desktop application through its real menu, drop and close handling, with dialogs,
 * file processing and temp-file deletion replaced by recorders. Each test builds a Program from
 * raw settings text, calls Start, then triggers actions or sends drops and checks the recorders,
 * the menu or the settings file on disk. Menu commands and drops may take effect only once the
 * event loop runs, so their results are awaited with the QTRY macros. Start has to come first,
 * because the tests use the job, menu and window right after it.
 */
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "gui/qt/desktop_app.h"
#include "platform/settings_store.h"

namespace brenok {

namespace {

class FakeDialogs final : public DesktopDialogs {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::string InputBox(const std::string&, const std::string&) override { return input_answer; }
  std::string ChooseFolder(const std::string&) override { return ""; }
  // The prefix keeps the two message kinds apart in the one shared list.
  void ShowPlainMessage(const std::string& text) override { messages.push_back("plain " + text); }
  void RunExtensionDialog(ExtensionDialog& model) override {
    // With no hook set, the dialog returns at once and the model stays untouched.
    if (on_extension_dialog) on_extension_dialog(model);
  }
  void RunVersionDialog() override { ++version_dialogs; }

  std::vector<std::string> messages;
  std::string input_answer;
  std::function<void(ExtensionDialog&)> on_extension_dialog;
  int version_dialogs = 0;
};

class RecordingJob final : public FileJob {
 public:
  bool Run(const std::string& path, int) override {
    // Recorded before the hook runs, so a hook already finds its own file counted: during the
    // first file paths.size() is 1.
    paths.push_back(path);
    if (on_run) on_run();
    return true;
  }
  std::vector<std::string> paths;
  std::function<void()> on_run;
};

// Lists only the menu's own entries, with a submenu appearing as its title and a separator as "-",
// so one comparison covers order, grouping and visibility.
QStringList VisibleTopLevel(QMenu* menu) {
  QStringList shown;
  for (QAction* action : menu->actions()) {
    if (action->isVisible())
      shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return shown;
}

// The search is by object name and descends into submenus. An unknown name gives null, which
// callers dereference without a check.
QAction* Action(QMenu* menu, const char* name) {
  return menu->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

class DesktopAppTest : public QObject {
  Q_OBJECT

 private:
  // A program over a settings file that holds `ini`, with a recording job.
  struct Program {
    // The file must be complete before the store and the application are built over it. The
    // callbacks capture this, so a Program has to stay where it was constructed.
    explicit Program(const QByteArray& ini) {
      path = dir.filePath(QStringLiteral("BRENOKIE.ini"));
      QFile file(path);
      file.open(QIODevice::WriteOnly);
      file.write(ini);
      file.close();
      store = std::make_unique<ProfileSettingsStore>(path.toStdString());
      app = std::make_unique<DesktopApp>(DesktopApp::Outside{
          *store, dialogs,
          [this](Options&, Feedback&, const EndRequest&) -> std::unique_ptr<FileJob> {
            auto made = std::make_unique<RecordingJob>();
            // The application owns the job; this plain pointer is for inspection and is valid only
            // as long as the application keeps the job.
            job = made.get();
            return made;
          },
          [this](const Options&) { ++temp_deletions; }, "/tmp/"});
    }
    // Reads the file itself, not the store, so a check sees what has really reached the disk.
    QByteArray Settings() const {
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      return file.readAll();
    }
    void Drop(const QStringList& paths) {
      QMimeData data;
      QList<QUrl> urls;
      for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
      data.setUrls(urls);
      // Qt delivers a drop to the widget that accepted the preceding enter event, so the enter
      // must be sent first. Both events only point at data, which outlives these synchronous
      // sends.
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&app->widget(), &enter);
      QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&app->widget(), &drop);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<ProfileSettingsStore> store;
    FakeDialogs dialogs;
    RecordingJob* job = nullptr;
    int temp_deletions = 0;
    // Declared last and so destroyed first, while the store, dialogs and counters its callbacks
    // use still exist.
    std::unique_ptr<DesktopApp> app;
  };

 private slots:
  void MenuShowsTheLoadedOptions() {
    Program p("[Option]\r\nOut=WWWX\r\nTab=4\r\nComment=TRUE\r\nIEPath=/opt/b&w/browser\r\n");
    QVERIFY(p.app->Start({}));
    QMenu* menu = p.app->menu_view().Build();
    QCOMPARE(
        VisibleTopLevel(menu),
        QStringList({"#ifdef", "タブサイズ", "出力先", "ブラウザ時の設定",
                     "一時ファイル格納フォルダ", "IEのパス設定", "-", "関数一覧をソートして表示",
                     "-", "拡張子登録", "-", "バージョン情報", "-", "終了"}));
    // WWWX must select mwwwx alone; mWWW is checked below to be off, although its name differs
    // only by the last letter and case.
    for (const char* name : {"mwwwx", "mtab4", "mComment", "mCRLF_0"}) {
      QVERIFY2(Action(menu, name)->isChecked(), name);
    }
    for (const char* name : {"mtextfile", "mWWW", "mclip", "mtab2", "mFrame", "mListSort"}) {
      QVERIFY2(!Action(menu, name)->isChecked(), name);
    }
    // Qt takes a single & in action text as a shortcut marker, so the path's & has to be doubled
    // to be displayed.
    QCOMPARE(Action(menu, "IE")->text(), QStringLiteral("/opt/b&&w/browser"));
    QCOMPARE(Action(menu, "mFolderName")->text(), QStringLiteral("/tmp/"));
    QCOMPARE(Action(menu, "mifdeftext")->text(), QStringLiteral("WIN32"));
    QVERIFY(!Action(menu, "mkaigyou")->isVisible());
    QVERIFY(!Action(menu, "mkaigyou")->isEnabled());
    // The extension defaults were written by the start-up.
    QVERIFY(p.Settings().contains("C=C,CPP"));
  }

  void GarbageInTheSettingsFileGivesDefaults() {
    // The length 33 ends right after "Tab=zz", so the run of x characters appended next continues
    // that same line.
    QByteArray garbage("\xff\xfe[Option\r\nOut\r\n==WWW\r\n[]\r\nTab=zz\r\n", 33);
    garbage += QByteArray(100000, 'x') + "\r\n[Location]\r\nLeft=abc\r\nTop=-\r\n";
    garbage += QByteArray("\0\0[Option]\nComment=\xe3\x81\nFrame\n", 34);
    Program p(garbage);
    QVERIFY(p.app->Start({}));
    // Left=abc and Top=- hold no number, and the window ends up at 0 for both.
    QCOMPARE(p.app->widget().pos(), QPoint(0, 0));
    QMenu* menu = p.app->menu_view().Build();
    QVERIFY(Action(menu, "mtextfile")->isChecked());
    QVERIFY(Action(menu, "mtab2")->isChecked());  // "Tab=zz" lies in no section
    for (const char* name : {"mtab1", "mtab4", "mComment", "mFrame"}) {
      QVERIFY2(!Action(menu, name)->isChecked(), name);
    }
    QCOMPARE(Action(menu, "mifdeftext")->text(), QStringLiteral("WIN32"));
  }

  void DropRunsTheFilesWithTheBatchMenu() {
    Program p("");
    QVERIFY(p.app->Start({}));
    QStringList shown_during;
    // The menu is built from inside the running job, the only moment at which the shorter batch
    // menu can be observed.
    p.job->on_run = [&] { shown_during = VisibleTopLevel(p.app->menu_view().Build()); };
    p.Drop({QStringLiteral("/src/a.c"), QStringLiteral("/src/b.txt")});
    QTRY_COMPARE(p.job->paths.size(), size_t{1});
    QCOMPARE(p.job->paths[0], std::string("/src/a.c"));
    QCOMPARE(shown_during,
             QStringList({"IEのパス設定", "-", "拡張子登録", "-", "バージョン情報", "-", "終了"}));
    // The full menu of 14 entries is back once the batch is over.
    QCOMPARE(VisibleTopLevel(p.app->menu_view().Build()).size(), 14);
    QCOMPARE(p.dialogs.messages,
             std::vector<std::string>{"登録されていない拡張子のファイルは処理できません。"});
  }

  void EndCommandRunsTheClosingSteps() {
    Program p("[Location]\r\nLeft=300\r\nTop=150\r\n");
    QVERIFY(p.app->Start({}));
    // Stored positions are 15 times the pixel value: 300 / 15 = 20 and 150 / 15 = 10. The move to
    // (100, 30) below is therefore saved as 1500 and 450.
    QCOMPARE(p.app->widget().pos(), QPoint(20, 10));
    QVERIFY(p.app->widget().isVisible());
    p.app->widget().move(100, 30);
    QMenu* menu = p.app->menu_view().Build();
    Action(menu, "mclip")->trigger();
    QTRY_COMPARE(p.app->options().Out, OutputTarget::CLIP);
    QVERIFY(!p.Settings().contains("Out="));  // the target waits for the exit
    Action(p.app->menu_view().Build(), "mend")->trigger();
    QTRY_VERIFY(!p.app->widget().isVisible());
    const QByteArray saved = p.Settings();
    for (const char* line : {"Left=1500", "Top=450", "Out=CLIP", "Tab=2", "Ifdef=WIN32"}) {
      QVERIFY2(saved.contains(line), line);
    }
    QCOMPARE(p.temp_deletions, 1);
    // Closing again after the end command must not repeat the closing steps, so the count stays at
    // 1.
    p.app->widget().close();  // once only
    QCOMPARE(p.temp_deletions, 1);
  }

  void EndFromTheMenuDuringABatchEndsItCleanly() {
    Program p("");
    QVERIFY(p.app->Start({}));
    bool hidden_at_once = false;
    p.job->on_run = [&] {
      // Acts during the first file only; a later file would otherwise queue another drop and end
      // the program again.
      if (p.job->paths.size() != 1) return;
      p.Drop({QStringLiteral("/src/queued.c")});
      Action(p.app->menu_view().Build(), "mend")->trigger();
      QCoreApplication::processEvents();  // as the analysis lets events run
      hidden_at_once = !p.app->widget().isVisible();
      QCOMPARE(p.temp_deletions, 0);  // not under the report being written
    };
    p.Drop({QStringLiteral("/src/a.c"), QStringLiteral("/src/b.c"), QStringLiteral("/src/c.txt")});
    // The window hides during a.c, but deletion waits until that job has returned. After that b.c
    // is not run and c.txt is not reported.
    QTRY_COMPARE(p.temp_deletions, 1);
    QVERIFY(hidden_at_once);
    QCOMPARE(p.job->paths, std::vector<std::string>{"/src/a.c"});
    QVERIFY(p.dialogs.messages.empty());  // no rejection message after the end
    QVERIFY(p.Settings().contains("Left=0"));
    QCoreApplication::processEvents();
    QCOMPARE(p.job->paths.size(), size_t{1});  // the queued drop never runs
  }

  void WindowManagerCloseRunsTheClosingStepsToo() {
    Program p("");
    QVERIFY(p.app->Start({}));
    // No waiting is needed here: close() has saved the settings and deleted the temp files by the
    // time it returns.
    p.app->widget().close();
    QVERIFY(p.Settings().contains("Left=0"));
    QCOMPARE(p.temp_deletions, 1);
  }

  void CommandLineRunEndsWithoutTheClosingSteps() {
    Program p("[Location]\r\nLeft=-90000\r\nTop=0\r\n");
    // With files on the command line, Start processes them before returning and gives false,
    // whereas the interactive starts give true.
    QVERIFY(!p.app->Start({"/src/a.c", "/src/b.java"}));
    QCOMPARE(p.job->paths, (std::vector<std::string>{"/src/a.c", "/src/b.java"}));
    QCOMPARE(p.app->widget().pos(), QPoint(0, 0));  // the saved place is on no screen
    QVERIFY(!p.Settings().contains("Out="));
    // The position was corrected on screen only; the stored value stays, since this route saves
    // nothing on exit.
    QVERIFY(p.Settings().contains("Left=-90000"));
    QCOMPARE(p.temp_deletions, 0);
  }

  void MenuCommandsReachTheirDialogs() {
    Program p("");
    QVERIFY(p.app->Start({}));
    // The answer must be in place before the trigger, as the fake input box returns it
    // immediately. Unlike the output target, the new value is written without waiting for the
    // exit.
    p.dialogs.input_answer = "_DEBUG";
    Action(p.app->menu_view().Build(), "mifdefset")->trigger();
    QTRY_VERIFY(p.Settings().contains("Ifdef=_DEBUG"));
    // Plays the user's part: the typed "h" is added as "H" after the defaults C and CPP, and Ok
    // makes it reach both the file and the options.
    p.dialogs.on_extension_dialog = [](ExtensionDialog& dialog) {
      dialog.SetText("h");
      dialog.Add();
      dialog.Ok();
    };
    Action(p.app->menu_view().Build(), "mJavaC")->trigger();
    QTRY_VERIFY(p.Settings().contains("C=C,CPP,H"));
    QCOMPARE(p.app->options().C, (std::vector<std::string>{"C", "CPP", "H"}));
    Action(p.app->menu_view().Build(), "mver")->trigger();
    QTRY_COMPARE(p.dialogs.version_dialogs, 1);
  }
};

// Hands the test out as a plain QObject, so a runner can execute its slots without seeing the
// class, which is defined only here.
std::unique_ptr<QObject> MakeDesktopAppTest() { return std::make_unique<DesktopAppTest>(); }

}  // namespace brenok

#include "desktop_app_qt_test.moc"
