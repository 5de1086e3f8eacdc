#ifndef BRENOK_GUI_QT_EXTENSION_DIALOG_VIEW_H_
#define BRENOK_GUI_QT_EXTENSION_DIALOG_VIEW_H_

#include <QDialog>
#include <functional>
#include <string>

#include "app/dialogs_extension.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QListWidget;
class QRadioButton;

namespace brenok {

// The extension dialog drawn from its model: every click goes to the model
// and the controls are redrawn from it. Controls carry the names of the
// dialog's layout (List1, Text1, Command5 ...) as object names.
class ExtensionDialogView final : public QDialog {
  Q_OBJECT

 public:
  using MessageFn = std::function<void(const std::string&)>;
  ExtensionDialogView(ExtensionDialog& model, MessageFn show_message, QWidget* parent = nullptr);

  void done(int result) override;

 private:
  // The widget of one control of the layout, kept where the view needs it.
  QWidget* MakeControl(const DialogControl& control, QButtonGroup* languages);
  QPushButton* MakeButton(const DialogControl& control);
  // Every click and edit goes to the model, then the controls are redrawn.
  void ConnectControls(QButtonGroup* languages);
  void Add();
  void DeleteSelected();
  void Ok();
  void Refresh();
  QListWidget* List(ExtensionDialog::Language language) const;

  ExtensionDialog& model_;
  MessageFn show_message_;
  QRadioButton* options_[2] = {nullptr, nullptr};
  QListWidget* lists_[2] = {nullptr, nullptr};
  QLineEdit* text_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace brenok

#endif  // BRENOK_GUI_QT_EXTENSION_DIALOG_VIEW_H_
