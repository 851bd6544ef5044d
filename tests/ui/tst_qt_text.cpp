/*
 * Pins down how raw bytes become text for display and how typed text becomes bytes again. Outside
 * Windows, valid UTF-8 sequences are decoded and any other byte is shown as the Latin-1 character
 * of its value; on Windows the ANSI code page decides, and tests for the other platform skip
 * themselves. The last test checks that a grid cell returns the bytes it was given, since
 * displayed text alone cannot always restore them.
 */
#ifdef _WIN32
#include <windows.h>
#endif

#include <QtTest>
#include <optional>
#include <string>

#include "ui/macro_grid.hpp"
#include "ui/qt_text.hpp"

class tst_QtText : public QObject {
  Q_OBJECT

 private slots:
  void rendersBytesLosslessly_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("UNITNAME") << QString("UNITNAME");
    // The literal is split because a hex escape takes every hex digit that follows: "\x9FE" would
    // be read as one escape.
    QTest::newRow("UTF-8") << QByteArray(
                                  "GR\xC3\x96\xC3\x9F"
                                  "E")
                           << QStringLiteral("GR\u00D6\u00DFE");
    QTest::newRow("Latin-1 byte") << QByteArray("GR\xD6SSE") << QStringLiteral("GR\u00D6SSE");
    // E9 is followed by "-", not a continuation byte, so it stands alone as Latin-1. C3 A9 is
    // valid UTF-8 for the same character, so different bytes can look alike.
    QTest::newRow("Latin-1 and UTF-8 mixed") << QByteArray("\xE9-\xC3\xA9") << QStringLiteral("\u00E9-\u00E9");
    QTest::newRow("four-byte sequence") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600");
    // In this row and the next two the bytes have the shape of UTF-8 but encode a forbidden value:
    // an overlong zero, U+D800 and U+110000. Each byte is then shown separately.
    QTest::newRow("overlong NUL") << QByteArray("\xC0\x80") << QStringLiteral("\u00C0\u0080");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ED\u00A0\u0080");
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\u00F4\u0090\u0080\u0080");
    QTest::newRow("sequence cut short") << QByteArray("\xE2\x82") << QStringLiteral("\u00E2\u0082");
    QTest::newRow("lone continuation") << QByteArray("a\x80z") << QStringLiteral("a\u0080z");
    // Both sides pass the length 3, because reading up to a terminator would stop after "a".
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
  }
  void rendersBytesLosslessly() {
#ifdef _WIN32
    QSKIP("on Windows the bytes are text of the ANSI code page (ansiCodePage)");
#endif
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(tarvick::ToQString(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))), text);
  }

  // A single byte shows as the character of its code: ASCII as itself, any other as Latin-1.
  void everyByteIsShown() {
#ifdef _WIN32
    QSKIP("on Windows the bytes are text of the ANSI code page (ansiCodePage)");
#endif
    // Bytes from 128 up are never valid UTF-8 alone, so all of them take the Latin-1 path. Code 0
    // must also give one character, not an empty string.
    for (int code = 0; code < 256; ++code) {
      const std::string one(1, static_cast<char>(code));
      const QString shown = tarvick::ToQString(one);
      QCOMPARE(shown.size(), qsizetype{1});
      QCOMPARE(int(shown.at(0).unicode()), code);
    }
  }

  void typedTextIsUtf8InTheCLocale() {
#ifdef _WIN32
    QSKIP("on Windows the bytes are text of the ANSI code page (ansiCodePage)");
#endif
    // The tests run with LC_ALL=C, which Qt and this program take for UTF-8.
    QCOMPARE(tarvick::ToBytes(QStringLiteral("Gr\u00F6\u00DFe \u20AC")), std::string("Gr\xC3\xB6\xC3\x9F"
                                                                                     "e \xE2\x82\xAC"));
  }

  // What cannot be encoded is refused, never replaced by a look-alike or "?".
  void exactBytesRefuseWhatTheEncodingCannotHold() {
#ifdef _WIN32
    if (GetACP() != 1252) QSKIP("needs the ANSI code page 1252 (Western European)");
    QCOMPARE(tarvick::ExactBytes(QStringLiteral("Gr\u00F6\u00DFe \u20AC")), std::optional<std::string>("Gr\xF6\xDF"
                                                                                                       "e \x80"));
    // Best fit would write "O" for the Greek capital omega.
    QCOMPARE(tarvick::ExactBytes(QStringLiteral("\u03A9")), std::nullopt);
    // This character has no counterpart in code page 1252, so the whole conversion yields no
    // value.
    QCOMPARE(tarvick::ExactBytes(QStringLiteral("\u8868")), std::nullopt);
#else
    QCOMPARE(tarvick::ExactBytes(QStringLiteral("Gr\u00F6\u00DFe \u20AC")),
             std::optional<std::string>("Gr\xC3\xB6\xC3\x9F"
                                        "e \xE2\x82\xAC"));
    // Half a surrogate pair has no UTF-8 form.
    QCOMPARE(tarvick::ExactBytes(QString(QChar(0xD800))), std::nullopt);
#endif
    // Empty text succeeds with an empty string, which callers can tell apart from a refusal.
    QCOMPARE(tarvick::ExactBytes(QString()), std::optional<std::string>(""));
  }

  // On Windows bytes are shown through the ANSI code page, and typed text goes back into it.
  void ansiCodePage() {
#ifndef _WIN32
    QSKIP("Windows only: elsewhere bytes show as UTF-8 or Latin-1 (rendersBytesLosslessly)");
#else
    if (GetACP() != 1252) QSKIP("needs the ANSI code page 1252 (Western European)");
    QCOMPARE(tarvick::ToQString("GR\xD6SSE \x80"), QStringLiteral("GR\u00D6SSE \u20AC"));
    // C3 96 would be one character in UTF-8, but code page 1252 shows two: C3 as U+00C3 and 96 as
    // an en dash.
    QCOMPARE(tarvick::ToQString("GR\xC3\x96"), QStringLiteral("GR\u00C3\u2013"));
    QCOMPARE(tarvick::ToBytes(QStringLiteral("Gr\u00F6\u00DFe \u20AC")), std::string("Gr\xF6\xDF"
                                                                                     "e \x80"));
#endif
  }

  void nameCellKeepsItsBytes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Latin-1") << QByteArray("GR\xD6SSE");
    QTest::newRow("UTF-8") << QByteArray("GR\xC3\x96SSE");
    QTest::newRow("invalid sequence") << QByteArray("\xC0\x80\xFF\xFE");
    QTest::newRow("empty") << QByteArray();
  }
  // The bytes must come back unchanged even where the text is ambiguous. Outside Windows, C0 80 FF
  // FE shows as four Latin-1 characters, and encoding those as UTF-8 would give eight bytes
  // instead of four.
  void nameCellKeepsItsBytes() {
    QFETCH(QByteArray, name);
    tarvick::MacroTableWidget grid;
    const std::string bytes = name.toStdString();
    grid.SetNameCell(2, bytes);
    QCOMPARE(grid.NameCell(2), bytes);
    QCOMPARE(grid.item(2, 0)->text(), tarvick::ToQString(bytes));
  }
};

QTEST_MAIN(tst_QtText)
#include "tst_qt_text.moc"
