/*
 * Checks that a text container starts empty, takes a copy of the lines written to it, and keeps
 * one list object for its whole life.
 */
#include <QtTest>

#include "components/text_container.hpp"

using tarvick::TStrings;
using tarvick::TTextContainer;

class tst_TTextContainer : public QObject {
  Q_OBJECT

 private slots:
  void newContainerHasNoLines();
  void writingCopiesTheLines();
  void writingKeepsTheListObject();
  void linesKeepBlanks();
};

void tst_TTextContainer::newContainerHasNoLines() {
  TTextContainer container;
  QVERIFY(container.Lines().empty());
}

void tst_TTextContainer::writingCopiesTheLines() {
  TTextContainer container;
  TStrings source{"unit <!UNITNAME>;", "", "end."};
  container.SetLines(source);
  // Changes the source after the write, so a container sharing its storage would fail.
  source[0] = "changed";
  source.push_back("more");
  QCOMPARE(container.Lines(), (TStrings{"unit <!UNITNAME>;", "", "end."}));
}

void tst_TTextContainer::writingKeepsTheListObject() {
  TTextContainer container;
  TStrings& earlier = container.Lines();
  container.SetLines({"a", "b"});
  // Compares addresses: SetLines must replace the contents in place, or references handed out
  // earlier would dangle.
  QCOMPARE(&earlier, &container.Lines());
  QCOMPARE(earlier, (TStrings{"a", "b"}));
  earlier.push_back("c");
  QCOMPARE(container.Lines().size(), std::size_t{3});
}

void tst_TTextContainer::linesKeepBlanks() {
  TTextContainer container;
  const TStrings lines{"  lead", "trail  ", " "};
  container.SetLines(lines);
  QCOMPARE(container.Lines(), lines);
}

QTEST_MAIN(tst_TTextContainer)
#include "tst_text_container.moc"
