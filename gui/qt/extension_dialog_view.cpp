/*
 * Builds the dialog's widgets from the layout table and keeps them in step with the model. A click
 * or a newly selected row calls the model, and Refresh then copies the model's state back into the
 * widgets; typing goes to the model alone. Accepting and rejecting both end in done, which cancels
 * a model that is not yet closed.
 */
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
  auto* languages = new QButtonGroup(this);
  for (const DialogControl& c : kExtensionDialogControls) {
    QWidget* widget = MakeControl(c, languages);
    // A layout entry that is neither a known id nor a label gives no widget and is left out.
    if (widget == nullptr) continue;
    widget->setObjectName(ControlObjectName(c));
    widget->setGeometry(TwipsToPixelRect(c));
  }
  // Must follow the loop: this and Refresh use the pointers that MakeControl stored.
  ConnectControls(languages);
  Refresh();
}

QWidget* ExtensionDialogView::MakeControl(const DialogControl& c, QButtonGroup* languages) {
  const QString caption = QString::fromUtf8(c.caption.data(), static_cast<int>(c.caption.size()));
  switch (c.id) {
    case ControlId::kLanguageC:
    case ControlId::kLanguageJava: {
      const Lang language = c.id == ControlId::kLanguageC ? Lang::kC : Lang::kJava;
      options_[language] = new QRadioButton(caption, this);
      // The button's group id is the Language value, which the idClicked handler casts back. The
      // same value indexes options_ and lists_, so it must stay 0 or 1.
      languages->addButton(options_[language], language);
      return options_[language];
    }
    case ControlId::kCList:
      return lists_[Lang::kC] = new QListWidget(this);
    case ControlId::kJavaList:
      return lists_[Lang::kJava] = new QListWidget(this);
    case ControlId::kEndingText:
      return text_ = new QLineEdit(this);
    case ControlId::kAddButton:
      return add_ = MakeButton(c);
    case ControlId::kDeleteButton:
      return delete_ = MakeButton(c);
    case ControlId::kOkButton:
      return ok_ = MakeButton(c);
    case ControlId::kCancelButton:
      return cancel_ = MakeButton(c);
    default:
      break;
  }
  if (c.kind == ControlKind::kLabel) return new QLabel(caption, this);
  return nullptr;
}

QPushButton* ExtensionDialogView::MakeButton(const DialogControl& c) {
  auto* button = new QPushButton(
      QString::fromUtf8(c.caption.data(), static_cast<int>(c.caption.size())), this);
  // Push buttons in a QDialog are auto-default, so Enter in the text box would also click one of
  // them besides adding the text.
  button->setAutoDefault(false);
  return button;
}

void ExtensionDialogView::ConnectControls(QButtonGroup* languages) {
  // idClicked comes from user clicks only, so the setChecked in Refresh does not lead back here.
  connect(languages, &QButtonGroup::idClicked, this, [this](int id) {
    model_.ChooseLanguage(static_cast<Lang>(id));
    Refresh();
  });
  for (Lang language : {Lang::kC, Lang::kJava}) {
    connect(lists_[language], &QListWidget::currentRowChanged, this, [this, language](int row) {
      // Clearing and refilling a list in Refresh changes its current row too. Without this check
      // those changes would overwrite the model's selection and start Refresh again from within
      // itself.
      if (refreshing_) return;
      model_.Select(language, row);
      Refresh();
    });
  }
  // textEdited is not emitted by setText, so text written by Refresh is not sent back to the
  // model.
  connect(text_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.SetText(text.toStdString()); });
  // Enter in the text box registers it, as 登録 does.
  connect(text_, &QLineEdit::returnPressed, this, &ExtensionDialogView::Add);
  connect(add_, &QPushButton::clicked, this, &ExtensionDialogView::Add);
  connect(delete_, &QPushButton::clicked, this, &ExtensionDialogView::DeleteSelected);
  connect(ok_, &QPushButton::clicked, this, &ExtensionDialogView::Ok);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void ExtensionDialogView::Add() {
  model_.Add();
  Refresh();
}

void ExtensionDialogView::DeleteSelected() {
  // A returned string is the model's reason for refusing, shown as a message; the controls are
  // redrawn either way.
  if (std::optional<std::string> refusal = model_.DeleteSelected()) {
    if (show_message_) show_message_(*refusal);
  }
  Refresh();
}

void ExtensionDialogView::Ok() {
  // The model goes first, because accept() runs done(), which cancels a model still open.
  model_.Ok();
  accept();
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
    // Clearing the list lost its current row, so it is set again once the entries are back; -1
    // would leave no row current.
    list->setCurrentRow(model_.selected(language));
    list->setEnabled(model_.list_enabled(language));
  }
  // setText moves the cursor to the end and drops the undo history, so text that already matches
  // is left alone.
  if (text_->text().toStdString() != model_.text()) {
    text_->setText(QString::fromStdString(model_.text()));
  }
  refreshing_ = false;
}

}  // namespace brenok
