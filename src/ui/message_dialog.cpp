#include "ui/message_dialog.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvick {

MessageRequest ConfirmationRequest(const QString& text) {
  return {QStringLiteral("Confirm"), DialogKind::Confirmation, text, kYesNoCancelButtons};
}

MessageRequest InformationRequest(const QString& text) {
  return {QStringLiteral("Information"), DialogKind::Information, text, kOkButton};
}

MessageRequest ErrorRequest(const QString& text) {
  return {QStringLiteral("Error"), DialogKind::Error, text, kOkButton};
}

DialogButton DefaultButton(const DialogButtons& buttons) {
  return buttons.ok ? DialogButton::Ok : DialogButton::Yes;
}

DialogButton EscapeButton(const DialogButtons& buttons) {
  if (buttons.cancel) return DialogButton::Cancel;
  if (buttons.no) return DialogButton::No;
  return DialogButton::Ok;
}

MessageDialog::MessageDialog(const MessageRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      buttons_(request.buttons),
      answer_(EscapeButton(request.buttons)) {
  setWindowTitle(request.caption);
  setModal(true);

  QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
  if (request.kind == DialogKind::Error) pixmap = QStyle::SP_MessageBoxCritical;
  if (request.kind == DialogKind::Confirmation) pixmap = QStyle::SP_MessageBoxQuestion;
  const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  auto* icon = new QLabel(this);
  icon->setObjectName("IconLabel");
  icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(icon_size, icon_size));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(request.text, this);
  text->setObjectName("TextLabel");
  text->setTextFormat(Qt::PlainText);
  text->setTextInteractionFlags(Qt::NoTextInteraction);

  auto* message_row = new QHBoxLayout;
  message_row->setSpacing(12);
  message_row->addWidget(icon);
  message_row->addWidget(text, 1);

  // An explicit row instead of QDialogButtonBox, which would reorder the buttons per desktop.
  auto* button_row = new QHBoxLayout;
  button_row->addStretch();
  QPushButton* default_button = nullptr;
  const DialogButton default_answer = DefaultButton(buttons_);
  const struct {
    bool offered;
    DialogButton button;
    const char* caption;
    const char* name;
  } order[] = {{buttons_.yes, DialogButton::Yes, "&Yes", "YesButton"},
               {buttons_.no, DialogButton::No, "&No", "NoButton"},
               {buttons_.ok, DialogButton::Ok, "OK", "OkButton"},
               {buttons_.cancel, DialogButton::Cancel, "Cancel", "CancelButton"}};
  for (const auto& entry : order) {
    if (!entry.offered) continue;
    QPushButton* push = AddButton(entry.button, QString::fromLatin1(entry.caption), entry.name);
    button_row->addWidget(push);
    if (entry.button == default_answer) default_button = push;
  }
  button_row->addStretch();
  if (default_button != nullptr) {
    default_button->setDefault(true);
    default_button->setFocus();
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(message_row);
  layout->addSpacing(8);
  layout->addLayout(button_row);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* MessageDialog::AddButton(DialogButton button, const QString& caption, const char* name) {
  auto* push = new QPushButton(caption, this);
  push->setObjectName(QString::fromLatin1(name));
  connect(push, &QPushButton::clicked, this, [this, button] {
    answer_ = button;
    accept();
  });
  return push;
}

void MessageDialog::reject() {
  answer_ = EscapeButton(buttons_);
  QDialog::reject();
}

void MessageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

DialogButton ShowMessageDialog(const MessageRequest& request) {
  MessageDialog dialog(request);
  dialog.exec();
  return dialog.Answer();
}

}  // namespace tarvick
