/*
 * Checks the message box: which buttons it offers and in what order, what Enter, Escape and clicks
 * answer, how it fits the screen, and how long text is shortened. Most tests go through
 * ShowAndAct(), which opens the real modal dialog and runs a callback on it from a timer. The
 * callback reads widgets or sends input and has to end the dialog, since ShowMessageDialog()
 * returns the answer only then. Other tests construct a MessageDialog without showing it, or call
 * the helper functions directly.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "ui/message_dialog.hpp"
#include "ui/window_font.hpp"

using tarvick::DialogButton;
using tarvick::DialogButtons;
using tarvick::DialogKind;
using tarvick::MessageRequest;

// Lets the data tables carry these types in their columns. The macro has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(DialogButton)
Q_DECLARE_METATYPE(DialogButtons)

namespace {

// Runs `act` on the modal dialog once it is up, then shows the request for real.
DialogButton ShowAndAct(const MessageRequest& request, const std::function<void(QDialog&)>& act) {
  // Has to be queued before the call below, which blocks: the timer fires from the event loop that
  // the dialog itself runs. `act` must close the dialog, or that call never returns. It is copied
  // into the timer, while what it captures by reference stays valid because the caller is still
  // waiting.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QFAIL("no modal dialog is up");
      return;
    }
    act(*dialog);
  });
  return tarvick::ShowMessageDialog(request);
}

}  // namespace

class tst_MessageDialog : public QObject {
  Q_OBJECT

 private slots:
  void buttons_data();
  void buttons();
  void standardForms_data();
  void standardForms();
  void clickAnswers();
  void fitsOnTheScreen_data();
  void fitsOnTheScreen();
  void shortTextStaysOnOneLine();
  void longTextIsShortenedInTheMiddle_data();
  void longTextIsShortenedInTheMiddle();
  void usesTheWindowFont();
};

// The flags stand in the order yes, no, ok, cancel. Enter answers OK where it is offered and
// otherwise Yes, so with all four buttons it is OK although Yes stands further left. Escape
// answers Cancel, failing that No, and OK when it is the only button.
void tst_MessageDialog::buttons_data() {
  QTest::addColumn<DialogButtons>("offered");
  QTest::addColumn<QStringList>("order");
  QTest::addColumn<DialogButton>("enter");
  QTest::addColumn<DialogButton>("escape");

  QTest::newRow("confirmation") << DialogButtons{true, true, false, true} << QStringList{"&Yes", "&No", "Cancel"}
                                << DialogButton::Yes << DialogButton::Cancel;
  QTest::newRow("ok only") << DialogButtons{false, false, true, false} << QStringList{"OK"} << DialogButton::Ok
                           << DialogButton::Ok;
  QTest::newRow("yes no") << DialogButtons{true, true, false, false} << QStringList{"&Yes", "&No"} << DialogButton::Yes
                          << DialogButton::No;
  QTest::newRow("all four") << DialogButtons{true, true, true, true} << QStringList{"&Yes", "&No", "OK", "Cancel"}
                            << DialogButton::Ok << DialogButton::Cancel;
  QTest::newRow("ok cancel") << DialogButtons{false, false, true, true} << QStringList{"OK", "Cancel"}
                             << DialogButton::Ok << DialogButton::Cancel;
}

void tst_MessageDialog::buttons() {
  QFETCH(DialogButtons, offered);
  QFETCH(QStringList, order);
  QFETCH(DialogButton, enter);
  QFETCH(DialogButton, escape);

  const MessageRequest request{"Caption", DialogKind::Confirmation, "Proceed?", offered};
  QStringList seen;
  QString default_caption;
  const DialogButton on_enter = ShowAndAct(request, [&](QDialog& dialog) {
    auto buttons = dialog.findChildren<QPushButton*>();
    // findChildren() does not return the buttons by position, so they are sorted by x to get the
    // order a user sees from left to right.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    for (auto* button : buttons) {
      seen << button->text();
      if (button->isDefault()) default_caption = button->text();
    }
    // Sent to the dialog and not to a button, so the dialog has to pick its default button itself.
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  QCOMPARE(seen, order);
  QCOMPARE(on_enter, enter);
  QCOMPARE(tarvick::DefaultButton(offered), enter);

  // An answer ends the dialog, so each way out needs a showing of its own. Closing the window must
  // give the same answer as Escape.
  QCOMPARE(ShowAndAct(request, [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }), escape);
  QCOMPARE(ShowAndAct(request, [](QDialog& dialog) { dialog.close(); }), escape);
  QCOMPARE(tarvick::EscapeButton(offered), escape);
}

void tst_MessageDialog::standardForms_data() {
  QTest::addColumn<int>("form");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<DialogKind>("kind");
  QTest::addColumn<QStringList>("order");
  QTest::newRow("confirmation") << 0 << "Confirm" << DialogKind::Confirmation << QStringList{"&Yes", "&No", "Cancel"};
  QTest::newRow("information") << 1 << "Information" << DialogKind::Information << QStringList{"OK"};
  QTest::newRow("error") << 2 << "Error" << DialogKind::Error << QStringList{"OK"};
}

void tst_MessageDialog::standardForms() {
  QFETCH(int, form);
  QFETCH(QString, caption);
  QFETCH(DialogKind, kind);
  QFETCH(QStringList, order);

  const MessageRequest request = form == 0   ? tarvick::ConfirmationRequest("text")
                                 : form == 1 ? tarvick::InformationRequest("text")
                                             : tarvick::ErrorRequest("text");
  QCOMPARE(request.caption, caption);
  QCOMPARE(request.kind, kind);
  QCOMPARE(request.text, QString("text"));
  // Filled in by the callback and compared after it. The dialog is gone by then, and a failing
  // QCOMPARE inside the callback would return only from the callback and leave the dialog open.
  QString title;
  QRect geometry;
  QStringList seen;
  QStringList clipped;
  ShowAndAct(request, [&](QDialog& dialog) {
    title = dialog.windowTitle();
    // The frame counts: Windows draws a title bar and borders around the dialog.
    geometry = dialog.frameGeometry();
    auto buttons = dialog.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    // Whole at every scale: each part of the box has at least the room it asks for.
    for (auto* button : buttons) {
      seen << button->text();
      // A widget smaller than its size hint cuts off its content. Names are collected so that one
      // failure lists all the clipped parts.
      if (button->width() < button->sizeHint().width()) clipped << button->text();
    }
    const auto* text = dialog.findChild<QLabel*>("TextLabel");
    if (text->width() < text->sizeHint().width() || text->height() < text->sizeHint().height()) clipped << "text";
    const auto* icon = dialog.findChild<QLabel*>("IconLabel");
    // Pixmaps count physical pixels and widgets logical ones. This size is already divided by the
    // pixel ratio, so the two can be compared on a scaled screen. An empty picture also counts as
    // clipped.
    const QSizeF picture = icon->pixmap().deviceIndependentSize();
    if (picture.isEmpty() || icon->width() < picture.width() || icon->height() < picture.height()) clipped << "icon";
    dialog.reject();
  });
  QCOMPARE(title, caption);
  QCOMPARE(seen, order);
  QVERIFY2(clipped.isEmpty(), qPrintable("clipped: " + clipped.join(", ")));
  const QPoint screen_center = QGuiApplication::primaryScreen()->availableGeometry().center();
  // The sum of the offsets in x and y may be 2, which allows for halving odd sizes: one pixel off
  // in both directions passes, two and one do not.
  QVERIFY2((geometry.center() - screen_center).manhattanLength() <= 2, "the dialog is centred on the screen");
}

void tst_MessageDialog::clickAnswers() {
  const MessageRequest request = tarvick::ConfirmationRequest("Proceed?");
  for (const auto& [name, answer] : {std::pair{"YesButton", DialogButton::Yes}, std::pair{"NoButton", DialogButton::No},
                                     std::pair{"CancelButton", DialogButton::Cancel}}) {
    // A lambda cannot capture a structured binding before C++20, so the name is copied into an
    // ordinary variable first.
    const QString button_name = QString::fromLatin1(name);
    const DialogButton got = ShowAndAct(request, [&](QDialog& dialog) {
      QTest::mouseClick(dialog.findChild<QPushButton*>(button_name), Qt::LeftButton);
    });
    QCOMPARE(got, answer);
  }
}

// Each row strains the layout in its own way: a path and a name without spaces to break at (11 +
// 74 = 85 characters in the directory), one huge word, much wrapped text, and many short lines.
void tst_MessageDialog::fitsOnTheScreen_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("85-character directory")
      << "Unit MyList.pas has been created in directory /home/user/" + QString(74, u'd');
  QTest::newRow("320-character unit name") << "Unknown macro " + QString(320, u'N') + " encountered!";
  QTest::newRow("one word of 5000 characters") << QString(5000, u'W');
  QTest::newRow("3000 words") << QString("word ").repeated(3000);
  QTest::newRow("300 lines") << QString("line\r\n").repeated(300);
}

// Run offscreen and, by ui.message_dialog_xvfb, on a 1024 x 768 Xvfb screen.
void tst_MessageDialog::fitsOnTheScreen() {
  QFETCH(QString, text);
  // When the variable is set, for example to "1024x768", the test first makes sure that it runs on
  // that screen. Otherwise a run on another size could pass without testing the intended one.
  const QString expected_screen = qEnvironmentVariable("TARVICK_EXPECT_SCREEN");
  if (!expected_screen.isEmpty()) {
    const QSize size = QGuiApplication::primaryScreen()->size();
    QCOMPARE(QString("%1x%2").arg(size.width()).arg(size.height()), expected_screen);
  }
  QRect frame;
  QString shown;
  QRect text_rect;
  ShowAndAct(tarvick::ErrorRequest(text), [&](QDialog& dialog) {
    frame = dialog.frameGeometry();
    const auto* label = dialog.findChild<QLabel*>("TextLabel");
    shown = label->text();
    // mapTo() gives the label's place in the dialog's coordinates, however deeply the label is
    // nested.
    text_rect = QRect(label->mapTo(&dialog, QPoint(0, 0)), label->size());
    dialog.reject();
  });
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QVERIFY2(area.contains(frame), qPrintable(QString("box %1,%2 %3x%4 on %5x%6")
                                                .arg(frame.x())
                                                .arg(frame.y())
                                                .arg(frame.width())
                                                .arg(frame.height())
                                                .arg(area.width())
                                                .arg(area.height())));
  QVERIFY2((frame.center() - area.center()).manhattanLength() <= 2, "the box is centred");
  QVERIFY(frame.contains(text_rect.translated(frame.topLeft())));
  // The label must hold exactly what the helper returns, so the box fits because the text was
  // shortened by that rule and not cut in some other way.
  QCOMPARE(shown, tarvick::ShortenedForBox(text));
}

void tst_MessageDialog::longTextIsShortenedInTheMiddle_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  const QString limit(tarvick::kBoxTextLimit, u'a');
  QTest::newRow("at the limit") << limit << limit;
  // One unit too many already costs the middle. The result has 500 units: 247 from the front, 5
  // for " ... " and 248 from the end.
  QTest::newRow("one over the limit") << "S" + QString(tarvick::kBoxTextLimit - 1, u'x') + "E"
                                      << "S" + QString(246, u'x') + " ... " + QString(247, u'x') + "E";
  // A whole template line in a message: 16 million characters.
  const QString message = "Macro delimiter \">\" not found in line ";
  // 16 << 20 is 16,777,216. The prefix is filled up with L to 247 units, and the end is 242 times
  // L plus the 6 units of "<!END.", again 248.
  QTest::newRow("a line of 16 million characters")
      << message + QString(16 << 20, u'L') + "<!END."
      << message + QString(247 - message.size(), u'L') + " ... " + QString(242, u'L') + "<!END.";
  // U+1F600 is a pair of UTF-16 code units; neither side of the gap splits one.
  const QString pair = QString::fromUcs4(U"\U0001F600");
  // A cut after 247 units would fall inside the first pair, so the front stops at 246. The last
  // 248 units would begin with half of the second pair, so the end keeps 247. The result is 246 +
  // 5 + 247 = 498 units.
  QTest::newRow("pairs at both cuts") << QString(246, u'x') + pair + QString(500, u'y') + pair + QString(247, u'z')
                                      << QString(246, u'x') + " ... " + QString(247, u'z');
}

void tst_MessageDialog::longTextIsShortenedInTheMiddle() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QCOMPARE(tarvick::ShortenedForBox(text), shown);
  // Never shown: the label has its text as soon as the dialog is constructed, so no event loop is
  // needed.
  tarvick::MessageDialog dialog(tarvick::ErrorRequest(text));
  QCOMPARE(dialog.findChild<QLabel*>("TextLabel")->text(), shown);
}

void tst_MessageDialog::shortTextStaysOnOneLine() {
  int height = 0;
  int line = 0;
  ShowAndAct(tarvick::InformationRequest("Unit A has been created in directory /tmp"), [&](QDialog& dialog) {
    const auto* label = dialog.findChild<QLabel*>("TextLabel");
    height = label->height();
    line = QFontMetrics(label->font()).lineSpacing();
    dialog.reject();
  });
  // Zero would mean that the callback never measured the label. With a line spacing of 17, one
  // line passes the next check and two lines, at 34, fail it.
  QVERIFY(height > 0);
  QVERIFY(height < 2 * line);
}

void tst_MessageDialog::usesTheWindowFont() {
  tarvick::MessageDialog dialog(tarvick::ErrorRequest("text"));
  QCOMPARE(dialog.font(), tarvick::WindowFont());
  // The label and the button are compared as well, because a font set on a child would override
  // the one it inherits from the dialog.
  QCOMPARE(dialog.findChild<QLabel*>("TextLabel")->font(), tarvick::WindowFont());
  QCOMPARE(dialog.findChild<QPushButton*>("OkButton")->font(), tarvick::WindowFont());
}

QTEST_MAIN(tst_MessageDialog)
#include "tst_message_dialog.moc"
