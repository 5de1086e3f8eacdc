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
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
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

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& initial) {
  bool ok = false;
  const QString entered = QInputDialog::getText(owner_, FromUtf8(kProgramName), DisplayText(prompt),
                                                QLineEdit::Normal, FromUtf8(initial), &ok);
  return ok ? entered.toStdString() : std::string();
}

std::string QtDialogs::ChooseFolder(const std::string& title) {
  const QString folder = QFileDialog::getExistingDirectory(
      owner_, FromUtf8(title), QString(),
      QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (folder.isEmpty()) return std::string();
  const QByteArray bytes = QFile::encodeName(folder);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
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
