/*
 * Runs the desktop program through its Qt window and menu, over a real settings file and with
 * files, clock, clipboard, launcher and dialogs faked. A test builds a Program from settings text,
 * calls Start, then triggers menu actions, drops files or closes the window. Results are read back
 * from the settings file, the options, the window and the lists the fakes keep. Effects that may
 * arrive through the event loop are awaited with the QTRY macros, while the plain macros check
 * what must hold at that very moment.
 */
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "app/desktop_program.h"
#include "gui/qt/qt_desktop.h"
#include "platform/settings_store.h"
#include "support/platform_fakes.h"

namespace brenok {

namespace {

class FakeDialogs final : public DesktopDialogs {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::string InputBox(const std::string&, const std::string&) override { return input_answer; }
  std::string ChooseFolder(const std::string&, const std::string&) override { return ""; }
  // Shares one list with ShowMessage; the prefix lets a test tell the two kinds apart.
  void ShowPlainMessage(const std::string& text) override { messages.push_back("plain " + text); }
  void RunExtensionDialog(ExtensionDialog& model) override {
    // With no callback set the dialog returns at once and leaves the model untouched.
    if (on_extension_dialog) on_extension_dialog(model);
  }
  void RunVersionDialog() override { ++version_dialogs; }

  std::vector<std::string> messages;
  std::string input_answer;
  std::function<void(ExtensionDialog&)> on_extension_dialog;
  int version_dialogs = 0;
};

// Opens reports by noting which source each one is the report of (the line
// after its file-name head), as the report is when it is opened.
class NotingLauncher final : public Launcher {
 public:
  explicit NotingLauncher(testing::FakeFileSystem& files) : files_(files) {}
  HandlerLookup FindHandler(const std::string&) override { return {kHandlerFound, {"viewer"}}; }
  bool Start(const std::vector<std::string>& argv) override {
    // The last argument is the report's path; at() throws if that report was not written to the
    // fake file system.
    const std::string& bytes = files_.files.at(argv.back()).bytes;
    // Skips the head line: "HEAD\r\n/d/a.c\r\n..." yields "/d/a.c".
    const size_t from = bytes.find("\r\n") + 2;
    reported.push_back(bytes.substr(from, bytes.find("\r\n", from) - from));
    // Called after the push, so a hook sees the report being opened already counted: the size is 1
    // during the first one.
    if (on_start) on_start();
    return true;
  }
  std::vector<std::string> reported;
  std::function<void()> on_start;  // runs as a report opens

 private:
  testing::FakeFileSystem& files_;
};

QStringList VisibleTopLevel(QMenu* menu) {
  QStringList shown;
  for (QAction* action : menu->actions()) {
    if (action->isVisible())
      shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return shown;
}

// Looks up by object name, not by shown text, and searches submenus too. An unknown name gives
// null, which the callers dereference unchecked.
QAction* Action(QMenu* menu, const char* name) {
  return menu->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

// QTest runs each private slot as a test. Each one builds its own Program, so no settings or
// reports carry over.
class QtDesktopTest : public QObject {
  Q_OBJECT

 private:
  // A program over a settings file that holds `ini`, its sources in a
  // folder of its own and its reports in memory.
  struct Program {
    explicit Program(const QByteArray& ini) {
      path = dir.filePath(QStringLiteral("BRENOKIE.ini"));
      QFile file(path);
      file.open(QIODevice::WriteOnly);
      file.write(ini);
      file.close();
      DesktopServices services;
      services.settings = std::make_unique<ProfileSettingsStore>(path.toStdString());
      auto fake_files = std::make_unique<testing::FakeFileSystem>();
      // Kept as a raw pointer before ownership moves into the services.
      files = fake_files.get();
      for (const char* name : {"a.c", "b.c", "b.java", "queued.c"}) {
        // The sources exist just in the fake file system; the real folder holds the settings file.
        // Paths such as b.txt are dropped without being put here.
        files->Put(Source(name), "int main(void)\n{\n}\n");
      }
      services.files = std::move(fake_files);
      services.clock = std::make_unique<testing::FakeClock>();
      auto recording = std::make_unique<NotingLauncher>(*files);
      launcher = recording.get();
      services.launcher = std::move(recording);
      services.clipboard = std::make_unique<testing::FakeClipboard>();
      program = std::make_unique<DesktopProgram>(views.Shell(), std::move(services));
      views.Connect(*program);
    }
    // The path of a source file of the program.
    std::string Source(const char* name) const {
      return dir.filePath(QString::fromLatin1(name)).toStdString();
    }
    QString SourceQ(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The sources whose reports were opened, in order.
    const std::vector<std::string>& Reported() const { return launcher->reported; }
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
      // Both events point at `data` on this stack frame, which is gone once Drop returns.
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&views.widget(), &enter);
      QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&views.widget(), &drop);
    }
    bool Start(const FileList& files) {
      // True means the window stays open for drops; a run that finishes with its command-line
      // files gives false.
      return program->Start(files) == DropWindow::StartOutcome::kWaiting;
    }
    // The clean-ups of the temporary folder so far (each lists it).
    int temp_deletions() const { return files->listings; }

    // Members are destroyed in reverse order: the program goes first, then the views, then the
    // dialogs the views were given, and the folder last. Keep this order when adding members.
    QTemporaryDir dir;
    QString path;
    FakeDialogs dialogs;
    QtDesktopViews views{dialogs};
    testing::FakeFileSystem* files = nullptr;
    NotingLauncher* launcher = nullptr;
    std::unique_ptr<DesktopProgram> program;
  };

 private slots:
  void MenuShowsTheLoadedOptions() {
    Program p("[Option]\r\nOut=WWWX\r\nTab=4\r\nComment=TRUE\r\nIEPath=/opt/b&w/browser\r\n");
    QVERIFY(p.Start({}));
    QMenu* menu = p.views.menu_view().Build();
    QCOMPARE(
        VisibleTopLevel(menu),
        QStringList({"#ifdef", "タブサイズ", "出力先", "ブラウザ時の設定",
                     "一時ファイル格納フォルダ", "IEのパス設定", "-", "関数一覧をソートして表示",
                     "-", "拡張子登録", "-", "バージョン情報", "-", "終了"}));
    // The first three come from the settings text; mCRLF_0 is not set there and shows a default.
    for (const char* name : {"mwwwx", "mtab4", "mComment", "mCRLF_0"}) {
      QVERIFY2(Action(menu, name)->isChecked(), name);
    }
    for (const char* name : {"mtextfile", "mWWW", "mclip", "mtab2", "mFrame", "mListSort"}) {
      QVERIFY2(!Action(menu, name)->isChecked(), name);
    }
    // The ampersand is doubled because Qt takes a single one in an action's text as a shortcut
    // mark.
    QCOMPARE(Action(menu, "IE")->text(), QStringLiteral("/opt/b&&w/browser"));
    QCOMPARE(Action(menu, "mFolderName")->text(), QStringLiteral("/tmp/"));
    QCOMPARE(Action(menu, "mifdeftext")->text(), QStringLiteral("WIN32"));
    QVERIFY(!Action(menu, "mkaigyou")->isVisible());
    QVERIFY(!Action(menu, "mkaigyou")->isEnabled());
    // The extension defaults were written by the start-up.
    QVERIFY(p.Settings().contains("C=C,CPP"));
  }

  void GarbageInTheSettingsFileGivesDefaults() {
    QByteArray garbage("\xff\xfe[Option\r\nOut\r\n==WWW\r\n[]\r\nTab=zz\r\n", 33);
    garbage += QByteArray(100000, 'x') + "\r\n[Location]\r\nLeft=abc\r\nTop=-\r\n";
    garbage += QByteArray("\0\0[Option]\nComment=\xe3\x81\nFrame\n", 34);
    Program p(garbage);
    QVERIFY(p.Start({}));
    QCOMPARE(p.views.widget().pos(), QPoint(0, 0));
    QMenu* menu = p.views.menu_view().Build();
    QVERIFY(Action(menu, "mtextfile")->isChecked());
    QVERIFY(Action(menu, "mtab2")->isChecked());  // "Tab=zz" lies in no section
    for (const char* name : {"mtab1", "mtab4", "mComment", "mFrame"}) {
      QVERIFY2(!Action(menu, name)->isChecked(), name);
    }
    QCOMPARE(Action(menu, "mifdeftext")->text(), QStringLiteral("WIN32"));
  }

  void DropRunsTheFilesWithTheBatchMenu() {
    Program p("");
    QVERIFY(p.Start({}));
    QStringList shown_during;
    // The menu is built while a report opens, since the shorter batch form has to be seen before
    // the batch ends: 7 entries here against 14 afterwards.
    p.launcher->on_start = [&] { shown_during = VisibleTopLevel(p.views.menu_view().Build()); };
    p.Drop({p.SourceQ("a.c"), p.SourceQ("b.txt")});
    QTRY_COMPARE(p.Reported().size(), size_t{1});
    QCOMPARE(p.Reported()[0], p.Source("a.c"));
    QCOMPARE(shown_during,
             QStringList({"IEのパス設定", "-", "拡張子登録", "-", "バージョン情報", "-", "終了"}));
    QCOMPARE(VisibleTopLevel(p.views.menu_view().Build()).size(), 14);
    QCOMPARE(p.dialogs.messages,
             std::vector<std::string>{"登録されていない拡張子のファイルは処理できません。\n" +
                                      p.Source("b.txt")});
  }

  void EndCommandRunsTheClosingSteps() {
    Program p("[Location]\r\nLeft=300\r\nTop=150\r\n");
    QVERIFY(p.Start({}));
    // The file holds 15 units to a pixel: 300/15 = 20 and 150/15 = 10. Saving goes the other way,
    // so the move to (100, 30) is stored below as 1500 and 450.
    QCOMPARE(p.views.widget().pos(), QPoint(20, 10));
    QVERIFY(p.views.widget().isVisible());
    p.views.widget().move(100, 30);
    QMenu* menu = p.views.menu_view().Build();
    Action(menu, "mclip")->trigger();
    QTRY_COMPARE(p.program->options().Out, OutputTarget::CLIP);
    QVERIFY(!p.Settings().contains("Out="));  // the target waits for the exit
    Action(p.views.menu_view().Build(), "mend")->trigger();
    QTRY_VERIFY(!p.views.widget().isVisible());
    // Nothing waits between the hiding and this read, so the settings must be on disk by the time
    // the window is seen hidden.
    const QByteArray saved = p.Settings();
    for (const char* line : {"Left=1500", "Top=450", "Out=CLIP", "Tab=2", "Ifdef=WIN32"}) {
      QVERIFY2(saved.contains(line), line);
    }
    QCOMPARE(p.temp_deletions(), 1);
    p.views.widget().close();  // once only
    QCOMPARE(p.temp_deletions(), 1);
  }

  void EndFromTheMenuDuringABatchEndsItCleanly() {
    Program p("");
    QVERIFY(p.Start({}));
    bool hidden_at_once = false;
    p.launcher->on_start = [&] {
      // Acts on the first report alone, so a second one would show up in Reported() instead of
      // ending the program again.
      if (p.launcher->reported.size() != 1) return;
      p.Drop({p.SourceQ("queued.c")});
      Action(p.views.menu_view().Build(), "mend")->trigger();
      QCoreApplication::processEvents();  // as the analysis lets events run
      hidden_at_once = !p.views.widget().isVisible();
      // A failure here returns from the lambda, not from the test, but QTest still records it.
      QCOMPARE(p.temp_deletions(), 0);  // not under the report being written
    };
    // The end comes while a.c is open: b.c would show a batch that went on, c.txt a rejection
    // message that still came.
    p.Drop({p.SourceQ("a.c"), p.SourceQ("b.c"), p.SourceQ("c.txt")});
    QTRY_COMPARE(p.temp_deletions(), 1);
    QVERIFY(hidden_at_once);
    QCOMPARE(p.Reported(), std::vector<std::string>{p.Source("a.c")});
    QVERIFY(p.dialogs.messages.empty());  // no rejection message after the end
    QVERIFY(p.Settings().contains("Left=0"));
    QCoreApplication::processEvents();
    QCOMPARE(p.Reported().size(), size_t{1});  // the queued drop never runs
  }

  void WindowManagerCloseRunsTheClosingStepsToo() {
    Program p("");
    QVERIFY(p.Start({}));
    p.views.widget().close();
    // Checked without waiting: the closing steps must run inside close() itself.
    QVERIFY(p.Settings().contains("Left=0"));
    QCOMPARE(p.temp_deletions(), 1);
  }

  void CommandLineRunEndsWithoutTheClosingSteps() {
    Program p("[Location]\r\nLeft=-90000\r\nTop=0\r\n");
    QVERIFY(!p.Start({p.Source("a.c"), p.Source("b.java")}));
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(p.Reported(), (std::vector<std::string>{p.Source("a.c"), p.Source("b.java")}));
    QCOMPARE(p.views.widget().pos(), QPoint(0, 0));  // the saved place is on no screen
    QVERIFY(!p.Settings().contains("Out="));
    // The unusable place stays in the file because this kind of run does not save on its way out.
    QVERIFY(p.Settings().contains("Left=-90000"));
    QCOMPARE(p.temp_deletions(), 0);
  }

  void MenuCommandsReachTheirDialogs() {
    Program p("");
    QVERIFY(p.Start({}));
    p.dialogs.input_answer = "_DEBUG";
    Action(p.views.menu_view().Build(), "mifdefset")->trigger();
    // Unlike the output target, this setting reaches the file without the program ending.
    QTRY_VERIFY(p.Settings().contains("Ifdef=_DEBUG"));
    // Works the model while the dialog call is still running: "h" is added, comes out as "H"
    // behind the defaults, and Ok stores the list.
    p.dialogs.on_extension_dialog = [](ExtensionDialog& dialog) {
      dialog.SetText("h");
      dialog.Add();
      dialog.Ok();
    };
    Action(p.views.menu_view().Build(), "mJavaC")->trigger();
    QTRY_VERIFY(p.Settings().contains("C=C,CPP,H"));
    QCOMPARE(p.program->options().C, (std::vector<std::string>{"C", "CPP", "H"}));
    Action(p.views.menu_view().Build(), "mver")->trigger();
    QTRY_COMPARE(p.dialogs.version_dialogs, 1);
  }
};

// Lets the test runner make the class without seeing its definition, once the QApplication that
// widgets need exists.
std::unique_ptr<QObject> MakeQtDesktopTest() { return std::make_unique<QtDesktopTest>(); }

}  // namespace brenok

#include "qt_desktop_qt_test.moc"
