#include "gui/qt/qt_shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>

#include "app/dialogs_version.h"
#include "gui/qt/extension_dialog_view.h"
#include "gui/qt/version_dialog_view.h"

namespace brenok {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// Line breaks of the program's texts are CR LF; a label wants LF.
QString DisplayText(const std::string& text) {
  QString shown = FromUtf8(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace

namespace {

void RunMessageBox(const std::string& text, QWidget* parent) {
  QMessageBox box(QMessageBox::NoIcon, FromUtf8(kProgramName), DisplayText(text), QMessageBox::Ok,
                  parent);
  // Some styles put an icon on the OK button; the box has no icon at all.
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
    ok->setIcon(QIcon());
    ok->setText(QStringLiteral("OK"));
  }
  box.exec();
}

}  // namespace

// No owner: the drop window has been lowered out of the way.
void QtDialogs::ShowMessage(const std::string& text) { RunMessageBox(text, nullptr); }

// Over the dialog that asks for it (it stays on top with the drop window,
// and a box without an owner would open underneath it).
void QtDialogs::ShowPlainMessage(const std::string& text) {
  QWidget* over = QApplication::activeModalWidget();
  RunMessageBox(text, over != nullptr ? over : owner_);
}

std::unique_ptr<QInputDialog> MakeInputBox(QWidget* owner, const std::string& prompt,
                                           const std::string& initial) {
  auto box = std::make_unique<QInputDialog>(owner);
  box->setWindowTitle(FromUtf8(kProgramName));
  box->setLabelText(DisplayText(prompt));
  box->setInputMode(QInputDialog::TextInput);
  box->setTextValue(FromUtf8(initial));
  box->setOkButtonText(QStringLiteral("OK"));
  box->setCancelButtonText(QStringLiteral("キャンセル"));
  return box;
}

std::unique_ptr<QFileDialog> MakeFolderChooser(QWidget* owner, const std::string& title,
                                               const std::string& start_folder) {
  auto chooser = std::make_unique<QFileDialog>(owner, FromUtf8(title), FromUtf8(start_folder));
  chooser->setFileMode(QFileDialog::Directory);
  chooser->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  return chooser;
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& initial) {
  const std::unique_ptr<QInputDialog> box = MakeInputBox(owner_, prompt, initial);
  if (box->exec() != QDialog::Accepted) return std::string();
  return box->textValue().toStdString();
}

std::string QtDialogs::ChooseFolder(const std::string& title, const std::string& start_folder) {
  const std::unique_ptr<QFileDialog> chooser = MakeFolderChooser(owner_, title, start_folder);
  if (chooser->exec() != QDialog::Accepted || chooser->selectedFiles().isEmpty()) {
    return std::string();
  }
  return chooser->selectedFiles().constFirst().toStdString();
}

void QtDialogs::RunExtensionDialog(ExtensionDialog& model) {
  ExtensionDialogView view(
      model, [this](const std::string& text) { ShowPlainMessage(text); }, owner_);
  view.exec();
}

void QtDialogs::RunVersionDialog() {
  // Owned by the drop window, so that no taskbar lists it, yet centred on
  // the screen rather than over its owner.
  VersionDialogView view(owner_);
  if (QScreen* screen = owner_ != nullptr ? owner_->screen() : QGuiApplication::primaryScreen()) {
    QRect frame = view.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    view.move(frame.topLeft());
  }
  view.exec();
}

}  // namespace brenok
