#ifndef BRENOK_GUI_QT_VERSION_DIALOG_VIEW_H_
#define BRENOK_GUI_QT_VERSION_DIALOG_VIEW_H_

#include <QDialog>

namespace brenok {

// The version dialog: the icon, the program's name and version, an etched
// rule and the default OK button, laid out in twips.
class VersionDialogView final : public QDialog {
  Q_OBJECT

 public:
  explicit VersionDialogView(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace brenok

#endif  // BRENOK_GUI_QT_VERSION_DIALOG_VIEW_H_
