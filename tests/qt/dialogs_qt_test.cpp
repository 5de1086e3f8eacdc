/*
 * Drives the Qt dialog views with simulated typing and clicks and checks what the user sees, what
 * the model does and what gets stored. In the extension tests a view sits on an ExtensionDialog
 * model that works on an Options and an in-memory settings store, so one click can be followed
 * from the widget through the model and back into the lists. Widgets are looked up by object name,
 * so renaming one in a view breaks the lookup here. The version dialog and the standard boxes are
 * built without a model and are checked for texts, geometry and keys.
 */
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/dialogs_extension.h"
#include "gui/qt/extension_dialog_view.h"
#include "gui/qt/qt_shell.h"
#include "gui/qt/version_dialog_view.h"
#include "support/platform_fakes.h"

namespace brenok {

namespace {

// Copies the row texts in display order, so that content and order are compared in one step.
QStringList Entries(QListWidget* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  return entries;
}

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void ExtensionDialogIsLaidOutInTwips() {
    testing::MemorySettingsStore settings;
    Options options;
    ExtensionDialog model(options, settings);
    ExtensionDialogView view(model, nullptr);
    QCOMPARE(view.size(), QSize(207, 172));
    QCOMPARE(view.windowTitle(), QStringLiteral("ブレノク"));
    QCOMPARE(view.findChild<QListWidget*>("List1")->geometry(), QRect(95, 16, 52, 100));
    QCOMPARE(view.findChild<QPushButton*>("Command5")->geometry(), QRect(95, 118, 108, 19));
    QCOMPARE(view.findChild<QPushButton*>("Command5")->text(), QStringLiteral("選択項目を削除"));
    QCOMPARE(view.findChild<QRadioButton*>("Option1_1")->text(), QStringLiteral("JAVA"));
  }

  // Runs one whole session in a single view, so each block relies on the rows, the selection and
  // the language left by the block before it.
  void ExtensionDialogForwardsEveryClickToItsModel() {
    testing::MemorySettingsStore settings;
    Options options;
    ExtensionDialog model(options, settings);
    std::vector<std::string> messages;
    ExtensionDialogView view(model, [&](const std::string& m) { messages.push_back(m); });
    auto* list1 = view.findChild<QListWidget*>("List1");
    auto* list2 = view.findChild<QListWidget*>("List2");
    auto* text = view.findChild<QLineEdit*>("Text1");
    QCOMPARE(Entries(list1), QStringList({"C", "CPP"}));
    QCOMPARE(list1->currentRow(), 0);
    QVERIFY(list1->isEnabled());
    QVERIFY(!list2->isEnabled());

    // The typed "hpp" is registered in upper case, the new row 2 becomes the current one, and the
    // field is emptied for the next entry.
    QTest::keyClicks(text, "hpp");
    QTest::mouseClick(view.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCOMPARE(Entries(list1), QStringList({"C", "CPP", "HPP"}));
    QCOMPARE(list1->currentRow(), 2);
    QCOMPARE(text->text(), QString());

    // Row 1 is CPP, one of the two built-in entries. The model refuses to delete it, reports that
    // through the callback, and the list keeps its three rows.
    list1->setCurrentRow(1);
    QTest::mouseClick(view.findChild<QPushButton*>("Command5"), Qt::LeftButton);
    QCOMPARE(messages, std::vector<std::string>{"C,CPPは削除できません"});
    QCOMPARE(Entries(list1).size(), 3);

    // Switching the language enables one list and disables the other. The same text field and add
    // button now act on the Java list, so "jav" ends up there and not under C.
    QTest::mouseClick(view.findChild<QRadioButton*>("Option1_1"), Qt::LeftButton);
    QVERIFY(list2->isEnabled());
    QVERIFY(!list1->isEnabled());
    QTest::keyClicks(text, "jav");
    QTest::mouseClick(view.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCOMPARE(Entries(list2), QStringList({"JAVA", "JAV"}));

    // OK is the point where the lists are stored. One line per language with the final lists is
    // expected, so the two additions must not have left writes of their own.
    QTest::mouseClick(view.findChild<QPushButton*>("Command3"), Qt::LeftButton);
    QCOMPARE(view.result(), int(QDialog::Accepted));
    QCOMPARE(settings.WriteLines(),
             (std::vector<std::string>{"Extension/C=C,CPP,HPP", "Extension/JAVA=JAVA,JAV"}));
  }

  void ExtensionDialogCancelAndCloseBoxWriteNothing() {
    testing::MemorySettingsStore settings;
    Options options;
    // Both ways out share one settings store and one Options, so a leak in the first pass would
    // also show in the second. Model and view are new each time.
    for (bool close_box : {false, true}) {
      ExtensionDialog model(options, settings);
      ExtensionDialogView view(model, nullptr);
      QTest::keyClicks(view.findChild<QLineEdit*>("Text1"), "h");
      QTest::mouseClick(view.findChild<QPushButton*>("Command1"), Qt::LeftButton);
      if (close_box) {
        // The dialog is not shown in this test, so reject() is called directly; QDialog takes the
        // same path when its close box is used.
        view.reject();
      } else {
        QTest::mouseClick(view.findChild<QPushButton*>("Command4"), Qt::LeftButton);
      }
      QVERIFY(model.closed());
    }
    QVERIFY(settings.writes.empty());
    // The added "H" lived in the model alone: Options still holds the two defaults after both
    // passes.
    QCOMPARE(options.C, (std::vector<std::string>{"C", "CPP"}));
  }

  // Return in a dialog normally presses the default button. Here it has to register the typed
  // extension and leave the dialog open, so that several can be entered in a row.
  void ExtensionDialogEnterRegistersAndEscapeCancels() {
    testing::MemorySettingsStore settings;
    Options options;
    ExtensionDialog model(options, settings);
    ExtensionDialogView view(model, nullptr);
    view.show();
    auto* text = view.findChild<QLineEdit*>("Text1");
    QTest::keyClicks(text, "hxx");
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(Entries(view.findChild<QListWidget*>("List1")), QStringList({"C", "CPP", "HXX"}));
    QVERIFY(view.isVisible());  // Enter does not close the dialog
    QTest::keyClicks(text, "inl");
    // The keypad's Enter has a key code of its own in Qt, separate from Return, and must register
    // as well: C, CPP, HXX and INL make four rows.
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Entries(view.findChild<QListWidget*>("List1")).size(), 4);
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!view.isVisible());
    QVERIFY(model.closed());
    QCOMPARE(view.result(), int(QDialog::Rejected));
    QVERIFY(settings.writes.empty());
  }

  void EscapeClosesTheVersionDialog() {
    VersionDialogView view;
    view.show();
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!view.isVisible());
  }

  void BoxesSpeakJapanese() {
    const std::unique_ptr<QInputDialog> box = MakeInputBox(nullptr, "#ifdefの文字列", "WIN32");
    QCOMPARE(box->windowTitle(), QStringLiteral("ブレノク"));
    QCOMPARE(box->textValue(), QStringLiteral("WIN32"));
    QCOMPARE(box->okButtonText(), QStringLiteral("OK"));
    QCOMPARE(box->cancelButtonText(), QStringLiteral("キャンセル"));
    // The folder chooser opens where the reports go now and, with Qt's own
    // Japanese texts installed as the program installs them, speaks Japanese.
    QTemporaryDir dir;
    // A folder name with Japanese characters and a blank shows that the UTF-8 start path reaches
    // the chooser unchanged.
    const QString start = dir.filePath(QStringLiteral("一時 folder"));
    QVERIFY(QDir().mkpath(start));
    const std::unique_ptr<QFileDialog> chooser =
        MakeFolderChooser(nullptr, "一時ファイル作成フォルダ", start.toStdString());
    // A native chooser has no Qt child widgets. Qt's own dialog is forced so that its label can be
    // found below.
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("一時ファイル作成フォルダ"));
    QCOMPARE(chooser->directory().absolutePath(), start);
    QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
    if (QLocale::system().language() != QLocale::Japanese) {
      auto* look_in = chooser->findChild<QLabel*>(QStringLiteral("lookInLabel"));
      QVERIFY(look_in != nullptr);
      // Checks that the English wording is gone instead of expecting one Japanese text, so a
      // reworded translation does not fail the test.
      QVERIFY2(!look_in->text().contains(QStringLiteral("Look in")), qPrintable(look_in->text()));
    }
  }

  void VersionDialogShowsNameVersionAndDefaultOk() {
    VersionDialogView view;
    QCOMPARE(view.windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(view.size(), QSize(263, 75));
    auto* name = view.findChild<QLabel*>("Label3");
    QCOMPARE(name->text(), QStringLiteral("ブレノク"));
    QVERIFY(name->font().bold());
    QCOMPARE(view.findChild<QLabel*>("Label2_1")->text(), QStringLiteral("Version 1.4.2"));
    QCOMPARE(view.findChild<QLabel*>("Image1")->geometry(), QRect(12, 14, 32, 32));
    auto* ok = view.findChild<QPushButton*>("Command1");
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->geometry(), QRect(205, 8, 53, 23));
    // Two sample pixels are enough to tell that the icon was drawn with its transparency: the
    // corner has alpha 0, while (2, 5) is opaque blue.
    const QImage icon = view.findChild<QLabel*>("Image1")->pixmap().toImage();
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);          // key colour: transparent
    QCOMPARE(icon.pixelColor(2, 5), QColor(0, 0, 255));  // the title band
  }
};

// The class is visible in this source alone, so the runner's main gets it through this factory as
// a plain QObject.
std::unique_ptr<QObject> MakeDialogsTest() { return std::make_unique<DialogsTest>(); }

}  // namespace brenok

#include "dialogs_qt_test.moc"
