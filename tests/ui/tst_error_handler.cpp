/*
 * Checks what the user gets to see of an exception. A data table runs byte strings through
 * ErrorBoxText to pin when a full stop is added, and two further tests pass throwing callables to
 * RunGuarded with a callback in place of the message box. That callback counts or records its
 * requests and answers Ok, so no window opens.
 */
#include <QtTest>

#include "engine/macro_error.hpp"
#include "ui/error_handler.hpp"

class tst_ErrorHandler : public QObject {
  Q_OBJECT

 private slots:
  void fullStop_data();
  void fullStop();
  void abortIsSilent();
  void errorBoxCaptionedWithTitle();
};

void tst_ErrorHandler::fullStop_data() {
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<QByteArray>("shown");
  QTest::newRow("empty") << QByteArray("") << QByteArray("");
  QTest::newRow("letter") << QByteArray("Cannot open file a") << QByteArray("Cannot open file a.");
  QTest::newRow("full stop") << QByteArray("The UNITNAME cannot be empty.")
                             << QByteArray("The UNITNAME cannot be empty.");
  QTest::newRow("exclamation mark") << QByteArray("Unknown macro X encountered!")
                                    << QByteArray("Unknown macro X encountered!");
  // The last byte is compared with '.' (0x2E): '-' is 0x2D and gets no stop, while '/' in the next
  // row is 0x2F and gets one.
  QTest::newRow("hyphen sorts before") << QByteArray("a-") << QByteArray("a-");
  QTest::newRow("slash sorts after") << QByteArray("dir/") << QByteArray("dir/.");
  QTest::newRow("digit") << QByteArray("line 7") << QByteArray("line 7.");
  QTest::newRow("blank") << QByteArray("trailing ") << QByteArray("trailing ");
  QTest::newRow("closing parenthesis") << QByteArray("(x)") << QByteArray("(x)");
  // 0xE9 is 233 as an unsigned byte but -23 as a signed char, so this row holds only with an
  // unsigned comparison.
  QTest::newRow("high byte sorts after") << QByteArray("caf\xe9") << QByteArray("caf\xe9.");
}

void tst_ErrorHandler::fullStop() {
  QFETCH(QByteArray, message);
  QFETCH(QByteArray, shown);
  QCOMPARE(QByteArray::fromStdString(tarvick::ErrorBoxText(message.toStdString())), shown);
}

void tst_ErrorHandler::abortIsSilent() {
  int boxes = 0;
  bool after = false;
  tarvick::RunGuarded(
      [&] {
        throw tarvick::EAbort();
        after = true;
      },
      [&](const tarvick::MessageRequest&) {
        ++boxes;
        return tarvick::DialogButton::Ok;
      },
      "Tarvick");
  // Getting here at all shows that EAbort did not leave RunGuarded.
  QCOMPARE(boxes, 0);
  QVERIFY(!after);
}

void tst_ErrorHandler::errorBoxCaptionedWithTitle() {
  std::vector<tarvick::MessageRequest> shown;
  tarvick::RunGuarded([] { throw tarvick::EMacroError("Unknown macro UNITNAME encountered!"); },
                      [&](const tarvick::MessageRequest& request) {
                        shown.push_back(request);
                        return tarvick::DialogButton::Ok;
                      },
                      "Tarvick");
  // A failed QCOMPARE returns from the test, so shown[0] is not read from an empty vector.
  QCOMPARE(shown.size(), std::size_t{1});
  QCOMPARE(shown[0].caption, QString("Tarvick"));
  QCOMPARE(shown[0].kind, tarvick::DialogKind::Error);
  // '!' is 0x21, below '.', so the message arrives without an added stop.
  QCOMPARE(shown[0].text, QString("Unknown macro UNITNAME encountered!"));
  QVERIFY(shown[0].buttons.ok && !shown[0].buttons.yes && !shown[0].buttons.no && !shown[0].buttons.cancel);
}

QTEST_MAIN(tst_ErrorHandler)
#include "tst_error_handler.moc"
