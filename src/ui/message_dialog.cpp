#include "ui/message_dialog.hpp"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "ui/window_font.hpp"

namespace tarvick {
namespace {

// Widest text line of a message box before it wraps, so that a long message reads as lines
// rather than one strip across the screen.
constexpr int kReadingWidth = 600;
// Room left around a box for the desktop's frame and title bar.
constexpr int kFrameAllowance = 16;
constexpr int kTitleAllowance = 40;

// A message's text, wrapped at word boundaries and inside a word that is wider than a line.
// It is never wider or taller than its limits: lines that do not fit are left out and the
// last shown line ends in an ellipsis. text() is the message as given.
class MessageText : public QLabel {
 public:
  MessageText(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }

  void SetLimits(const QSize& limits) {
    limits_ = limits;
    updateGeometry();
  }

  QSize sizeHint() const override {
    int width = 0;
    int height = 0;
    Lay(limits_.width(), [&](const QTextLine& line, bool) {
      width = std::max(width, static_cast<int>(std::ceil(line.naturalTextWidth())));
      height = static_cast<int>(std::ceil(line.y() + line.height()));
    });
    return {width, height};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    Lay(width(), [&](const QTextLine& line, bool cut) {
      if (!cut) {
        line.draw(&painter, QPointF(0, 0));
        return;
      }
      QString rest = Displayed().mid(line.textStart());
      rest.replace(QChar::LineSeparator, u' ');
      painter.drawText(QPointF(line.x(), line.y() + line.ascent()), metrics.elidedText(rest, Qt::ElideRight, width()));
    });
  }

 private:
  QString Displayed() const {
    QString shown = text();
    shown.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    shown.replace(u'\r', QChar::LineSeparator);
    shown.replace(u'\n', QChar::LineSeparator);
    return shown;
  }

  // Lays the text out in lines of `width` and hands each line that fits the height limit to
  // `visit`, with `cut` set on the last one when more follow.
  template <typename Visit>
  void Lay(int width, Visit visit) const {
    QTextLayout layout(Displayed(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QTextLine> lines;
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, y));
      y += line.height();
      lines.push_back(line);
    }
    layout.endLayout();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool next_fits = i + 1 < lines.size() && lines[i + 1].y() + lines[i + 1].height() <= limits_.height();
      const bool last = i + 1 == lines.size();
      if (i > 0 && lines[i].y() + lines[i].height() > limits_.height()) break;
      visit(lines[i], !last && !next_fits);
      if (!last && !next_fits) break;
    }
  }

  QSize limits_{kReadingWidth, QWIDGETSIZE_MAX};
};

}  // namespace

MessageRequest ConfirmationRequest(const QString& text) {
  return {QStringLiteral("Confirm"), DialogKind::Confirmation, text, kYesNoCancelButtons};
}

MessageRequest InformationRequest(const QString& text) {
  return {QStringLiteral("Information"), DialogKind::Information, text, kOkButton};
}

MessageRequest ErrorRequest(const QString& text) {
  return {QStringLiteral("Error"), DialogKind::Error, text, kOkButton};
}

QString ShortenedForBox(const QString& text) {
  if (text.size() <= kBoxTextLimit) return text;
  static const QString kGap = QStringLiteral(" ... ");
  qsizetype head = (kBoxTextLimit - kGap.size()) / 2;
  qsizetype tail = text.size() - (kBoxTextLimit - kGap.size() - head);
  if (text.at(head - 1).isHighSurrogate()) --head;
  if (text.at(tail).isLowSurrogate()) ++tail;
  return text.left(head) + kGap + text.mid(tail);
}

DialogButton DefaultButton(const DialogButtons& buttons) { return buttons.ok ? DialogButton::Ok : DialogButton::Yes; }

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
  setFont(WindowFont());

  QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
  if (request.kind == DialogKind::Error) pixmap = QStyle::SP_MessageBoxCritical;
  if (request.kind == DialogKind::Confirmation) pixmap = QStyle::SP_MessageBoxQuestion;
  const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  auto* icon = new QLabel(this);
  icon->setObjectName("IconLabel");
  icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(icon_size, icon_size));
  icon->setAlignment(Qt::AlignTop);
  // Laying out a message of megabytes would take minutes and show nothing more.
  auto* text = new MessageText(ShortenedForBox(request.text), this);
  text->setObjectName("TextLabel");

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

  // The text gets what the screen leaves beside the icon and below the buttons.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    const QMargins margins = layout->contentsMargins();
    const int beside = margins.left() + margins.right() + icon_size + message_row->spacing() + kFrameAllowance;
    const int below = margins.top() + margins.bottom() + 8 + 2 * layout->spacing() + button_row->sizeHint().height() +
                      kFrameAllowance + kTitleAllowance;
    text->SetLimits(
        QSize(std::max(1, std::min(kReadingWidth, area.width() - beside)), std::max(1, area.height() - below)));
  }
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
    // move() places the frame: centre the frame, title bar and borders included.
    const QSize frame = frameGeometry().size();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
  }
}

DialogButton ShowMessageDialog(const MessageRequest& request) {
  MessageDialog dialog(request);
  dialog.exec();
  return dialog.Answer();
}

}  // namespace tarvick
