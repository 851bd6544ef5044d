/*
 * Checks how a panel places aligned children inside its spacings, bevel and border, and how it
 * reacts when a spacing or its size changes. Most tests build a fresh panel, give plain child
 * widgets an alignment, show the panel and wait until it is exposed before comparing geometry. An
 * event filter that counts paints shows whether a setter caused a repaint. Expected rectangles are
 * the panel size less, on each side, the spacing, border width and a pixel for a raised bevel.
 */
#include <QtTest>

#include "components/ex_panel.hpp"

using tarvick::Align;
using tarvick::TExPanel;

class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  // Returns the base result, so a paint is counted but still reaches the watched widget.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

class tst_TExPanel : public QObject {
  Q_OBJECT

 private slots:
  void newPanelHasDefaults();
  void clientChildFillsChildArea_data();
  void clientChildFillsChildArea();
  void alignmentOrder();
  void spacingsAcceptAnyInteger();
  void sameSpacingDoesNothing();
  void changedSpacingRelayoutsAndRepaints();
  void resizeRelayoutsThenSignals();
};

void tst_TExPanel::newPanelHasDefaults() {
  TExPanel panel;
  panel.setObjectName("ExPanel7");
  QCOMPARE(panel.SpacingLeft(), 8);
  QCOMPARE(panel.SpacingTop(), 8);
  QCOMPARE(panel.SpacingRight(), 8);
  QCOMPARE(panel.SpacingBottom(), 8);
  QCOMPARE(panel.Caption(), QString());
  // Reading by name goes through the meta-object; an undeclared property would give an invalid
  // QVariant and so 0, not 8.
  QCOMPARE(panel.property("SpacingLeft").toInt(), 8);
}

// Qt Test runs clientChildFillsChildArea once per row added here, and QFETCH finds the columns by
// these names.
void tst_TExPanel::clientChildFillsChildArea_data() {
  QTest::addColumn<int>("bevel");
  QTest::addColumn<int>("border");
  QTest::addColumn<QList<int>>("spacings");  // left, top, right, bottom
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QRect>("expected");

  const int none = static_cast<int>(TExPanel::Bevel::None);
  const int raised = static_cast<int>(TExPanel::Bevel::Raised);
  QTest::newRow("macro table frame") << none << 0 << QList<int>{8, 8, 0, 0} << QSize(486, 196) << QRect(8, 8, 478, 188);
  QTest::newRow("raised bevel adds to spacings")
      << raised << 0 << QList<int>{8, 8, 8, 8} << QSize(200, 100) << QRect(9, 9, 182, 82);
  // Each side takes spacing 8, bevel 1 and border 3, which is 12, so the width is 200 - 24 = 176.
  QTest::newRow("border and bevel") << raised << 3 << QList<int>{8, 8, 8, 8} << QSize(200, 100)
                                    << QRect(12, 12, 176, 76);
  // Negative spacings enlarge the area: the width is 100 + 5 + 0 = 105 and the height 50 + 3 + 7 =
  // 60.
  QTest::newRow("negative spacings reach beyond")
      << none << 0 << QList<int>{-5, -3, 0, -7} << QSize(100, 50) << QRect(-5, -3, 105, 60);
  QTest::newRow("zero spacings") << none << 0 << QList<int>{0, 0, 0, 0} << QSize(100, 50) << QRect(0, 0, 100, 50);
}

void tst_TExPanel::clientChildFillsChildArea() {
  QFETCH(int, bevel);
  QFETCH(int, border);
  QFETCH(QList<int>, spacings);
  QFETCH(QSize, size);
  QFETCH(QRect, expected);

  TExPanel panel;
  panel.SetBevelOuter(static_cast<TExPanel::Bevel>(bevel));
  panel.SetBorderWidth(border);
  panel.SetSpacingLeft(spacings[0]);
  panel.SetSpacingTop(spacings[1]);
  panel.SetSpacingRight(spacings[2]);
  panel.SetSpacingBottom(spacings[3]);
  // Declared after the panel so that it is destroyed first and leaves its parent; otherwise the
  // panel would delete a stack object.
  QWidget child(&panel);
  tarvick::SetAlign(&child, Align::Client);
  panel.resize(size);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  QCOMPARE(child.geometry(), expected);
}

void tst_TExPanel::alignmentOrder() {
  TExPanel panel;
  panel.SetBevelOuter(TExPanel::Bevel::None);
  // Created in reverse order, so only the alignment decides who goes first.
  QWidget client(&panel), right(&panel), left(&panel), bottom(&panel), top(&panel), loose(&panel);
  tarvick::SetAlign(&client, Align::Client);
  tarvick::SetAlign(&right, Align::Right);
  tarvick::SetAlign(&left, Align::Left);
  tarvick::SetAlign(&bottom, Align::Bottom);
  tarvick::SetAlign(&top, Align::Top);
  // Only the thickness counts for an edge child: top keeps height 20, but its width of 10 becomes
  // 300 - 16 = 284.
  top.resize(10, 20);
  bottom.resize(10, 30);
  left.resize(40, 10);
  right.resize(50, 10);
  loose.setGeometry(1, 2, 3, 4);
  panel.resize(300, 200);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  QCOMPARE(top.geometry(), QRect(8, 8, 284, 20));
  QCOMPARE(bottom.geometry(), QRect(8, 162, 284, 30));
  // Left and right get the height that top and bottom leave, 162 - 28 = 134, and client gets the
  // rest, from 48 to 242.
  QCOMPARE(left.geometry(), QRect(8, 28, 40, 134));
  QCOMPARE(right.geometry(), QRect(242, 28, 50, 134));
  QCOMPARE(client.geometry(), QRect(48, 28, 194, 134));
  QCOMPARE(loose.geometry(), QRect(1, 2, 3, 4));
}

void tst_TExPanel::spacingsAcceptAnyInteger() {
  TExPanel panel;
  for (const int value : {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    // setProperty returns true only for a declared property, so this also rules out a dynamic one
    // being created.
    QVERIFY(panel.setProperty("SpacingBottom", value));
    QCOMPARE(panel.SpacingBottom(), value);
  }
}

void tst_TExPanel::sameSpacingDoesNothing() {
  TExPanel panel;
  QWidget child(&panel);
  tarvick::SetAlign(&child, Align::Client);
  panel.resize(100, 100);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  // Puts the child where no layout would, so that any relayout shows up as a changed geometry.
  child.setGeometry(1, 1, 5, 5);
  PaintCounter counter;
  panel.installEventFilter(&counter);
  // Lets paints still pending from showing and moving happen before the counter is cleared.
  QCoreApplication::processEvents();
  counter.paints = 0;

  panel.SetSpacingLeft(8);
  panel.SetSpacingTop(8);
  panel.SetSpacingRight(8);
  panel.SetSpacingBottom(8);
  QCoreApplication::processEvents();
  QCOMPARE(child.geometry(), QRect(1, 1, 5, 5));
  QCOMPARE(counter.paints, 0);
}

void tst_TExPanel::changedSpacingRelayoutsAndRepaints() {
  TExPanel panel;
  QWidget child(&panel);
  tarvick::SetAlign(&child, Align::Client);
  panel.resize(100, 100);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  PaintCounter counter;
  panel.installEventFilter(&counter);
  QCoreApplication::processEvents();
  counter.paints = 0;

  panel.SetSpacingTop(20);
  // Compared before events are processed, so the setter itself must lay out the child: top 20 + 1
  // = 21, height 100 - 21 - 9 = 70.
  QCOMPARE(child.geometry(), QRect(9, 21, 82, 70));
  QCoreApplication::processEvents();
  QVERIFY(counter.paints > 0);
}

void tst_TExPanel::resizeRelayoutsThenSignals() {
  TExPanel panel;
  panel.SetSpacingRight(0);
  QWidget child(&panel);
  tarvick::SetAlign(&child, Align::Client);
  panel.resize(100, 100);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  QRect seen;
  // Records the child's geometry at the moment of the signal; a signal sent before the layout
  // would still see the old 90 by 82.
  connect(&panel, &TExPanel::resized, &panel, [&] { seen = child.geometry(); });
  panel.resize(150, 120);
  QCoreApplication::processEvents();
  QCOMPARE(seen, QRect(9, 9, 140, 102));
}

// Supplies main(); the moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(tst_TExPanel)
#include "tst_ex_panel.moc"
