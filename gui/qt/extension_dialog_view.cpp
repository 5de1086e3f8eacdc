#include "gui/qt/extension_dialog_view.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/dialogs_version.h"
#include "gui/qt/twips_layout.h"

namespace brenok {

using Lang = ExtensionDialog::Language;

ExtensionDialogView::ExtensionDialogView(ExtensionDialog& model, MessageFn show_message,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model),
      show_message_(std::move(show_message)) {
  setWindowTitle(QString::fromUtf8(kProgramName));
  setFixedSize(TwipsToPixelSize(kExtensionDialogSize));
  auto* group = new QButtonGroup(this);
  QPushButton* add = nullptr;
  QPushButton* remove = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  for (const DialogControl& c : kExtensionDialogControls) {
    QWidget* widget = nullptr;
    const QString caption = QString::fromUtf8(c.caption.data(), static_cast<int>(c.caption.size()));
    switch (c.kind) {
      case ControlKind::kLabel:
        widget = new QLabel(caption, this);
        break;
      case ControlKind::kOptionButton:
        options_[c.index] = new QRadioButton(caption, this);
        group->addButton(options_[c.index], c.index);
        widget = options_[c.index];
        break;
      case ControlKind::kListBox: {
        QListWidget*& list = lists_[c.name == "List1" ? Lang::kC : Lang::kJava];
        list = new QListWidget(this);
        widget = list;
        break;
      }
      case ControlKind::kTextBox:
        text_ = new QLineEdit(this);
        widget = text_;
        break;
      case ControlKind::kButton: {
        auto* button = new QPushButton(caption, this);
        button->setAutoDefault(false);
        if (c.name == "Command1") add = button;
        if (c.name == "Command5") remove = button;
        if (c.name == "Command3") ok = button;
        if (c.name == "Command4") cancel = button;
        widget = button;
        break;
      }
      case ControlKind::kPicture:
      case ControlKind::kLine:
        break;
    }
    if (widget == nullptr) continue;
    widget->setObjectName(ControlObjectName(c));
    widget->setGeometry(TwipsToPixelRect(c));
  }

  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    model_.ChooseLanguage(static_cast<Lang>(id));
    Refresh();
  });
  for (Lang language : {Lang::kC, Lang::kJava}) {
    connect(lists_[language], &QListWidget::currentRowChanged, this, [this, language](int row) {
      if (refreshing_) return;
      model_.Select(language, row);
      Refresh();
    });
  }
  connect(text_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetText(text.toStdString()); });
  connect(add, &QPushButton::clicked, this, [this] {
    model_.Add();
    Refresh();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (std::optional<std::string> refusal = model_.DeleteSelected()) {
      if (show_message_) show_message_(*refusal);
    }
    Refresh();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.Ok();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Refresh();
}

void ExtensionDialogView::done(int result) {
  if (!model_.closed()) model_.Cancel();  // the close box and Escape
  QDialog::done(result);
}

void ExtensionDialogView::Refresh() {
  refreshing_ = true;
  options_[model_.language()]->setChecked(true);
  for (Lang language : {Lang::kC, Lang::kJava}) {
    QListWidget* list = lists_[language];
    list->clear();
    for (const std::string& entry : model_.entries(language)) {
      list->addItem(QString::fromStdString(entry));
    }
    list->setCurrentRow(model_.selected(language));
    list->setEnabled(model_.list_enabled(language));
  }
  if (text_->text().toStdString() != model_.text()) {
    text_->setText(QString::fromStdString(model_.text()));
  }
  refreshing_ = false;
}

}  // namespace brenok
