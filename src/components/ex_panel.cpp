/*
 * Docks child widgets along the edges of a parent and draws the panel that uses this. The
 * alignment lives on each child as a dynamic property, which AlignControls reads back to place the
 * children. The panel calls it with ChildArea() after a resize or a changed layout setting, so the
 * margins and the children stay in step.
 */
#include "components/ex_panel.hpp"

#include <qdrawutil.h>

#include <QPainter>
#include <QResizeEvent>
#include <QVariant>

namespace tarvick {
namespace {

constexpr const char* kAlignProperty = "tarvickAlign";

}  // namespace

// Only records the value: the child moves when AlignControls next runs over its parent.
void SetAlign(QWidget* child, Align align) { child->setProperty(kAlignProperty, static_cast<int>(align)); }

Align AlignOf(const QWidget* child) {
  const QVariant value = child->property(kAlignProperty);
  return value.isValid() ? static_cast<Align>(value.toInt()) : Align::None;
}

void AlignControls(QWidget* parent, QRect area) {
  // Edges as exclusive coordinates, so that sizes are plain differences and may go negative
  // when the margins exceed the parent; QWidget treats a negative size as empty.
  int left = area.left();
  int top = area.top();
  int right = area.left() + area.width();
  int bottom = area.top() + area.height();
  // Each placed child shrinks what is left. In an area at 9,9 of 182 by 82, a top child 20 high
  // leaves 62 rows; a left child 50 wide then leaves a client child 132 by 62 at 59,29.
  for (const Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (QObject* object : parent->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      // Hidden children take up no space, so showing one later needs another pass to make room for
      // it.
      if (child == nullptr || child->isWindow() || child->isHidden() || AlignOf(child) != pass) continue;
      switch (pass) {
        case Align::Top:
          child->setGeometry(left, top, right - left, child->height());
          top += child->height();
          break;
        case Align::Bottom:
          // The first bottom child created sits lowest, and later ones stack above it.
          child->setGeometry(left, bottom - child->height(), right - left, child->height());
          bottom -= child->height();
          break;
        case Align::Left:
          child->setGeometry(left, top, child->width(), bottom - top);
          left += child->width();
          break;
        case Align::Right:
          child->setGeometry(right - child->width(), top, child->width(), bottom - top);
          right -= child->width();
          break;
        case Align::Client:
          // Nothing is taken off here, so several client children get the same rectangle and
          // overlap.
          child->setGeometry(left, top, right - left, bottom - top);
          break;
        case Align::None:
          break;
      }
    }
  }
}

TExPanel::TExPanel(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

void TExPanel::SetSpacingLeft(int value) { SetLayoutSetting(spacing_left_, value); }
void TExPanel::SetSpacingTop(int value) { SetLayoutSetting(spacing_top_, value); }
void TExPanel::SetSpacingRight(int value) { SetLayoutSetting(spacing_right_, value); }
void TExPanel::SetSpacingBottom(int value) { SetLayoutSetting(spacing_bottom_, value); }
void TExPanel::SetBevelOuter(Bevel bevel) { SetLayoutSetting(bevel_outer_, bevel); }
void TExPanel::SetBevelWidth(int width) { SetLayoutSetting(bevel_width_, width); }
void TExPanel::SetBorderWidth(int width) { SetLayoutSetting(border_width_, width); }

void TExPanel::SetCaption(const QString& caption) {
  // The caption does not affect ChildArea(), so a repaint is enough.
  if (caption_ == caption) return;
  caption_ = caption;
  update();
}

void TExPanel::Changed() {
  Realign();
  update();
}

// With the default settings a panel of 200 by 100 has a frame of 1, which gives 182 by 82 at 9,9.
QRect TExPanel::ChildArea() const {
  // The spacings come off first and the frame after them, so they add to the frame.
  int frame = border_width_;
  if (bevel_outer_ != Bevel::None) frame += bevel_width_;
  const int left = spacing_left_ + frame;
  const int top = spacing_top_ + frame;
  const int right = width() - spacing_right_ - frame;
  const int bottom = height() - spacing_bottom_ - frame;
  return QRect(left, top, right - left, bottom - top);
}

void TExPanel::Realign() { AlignControls(this, ChildArea()); }

void TExPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Realign();
  // Emitted last, so that slots see the children in their new places.
  emit resized();
}

void TExPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (bevel_outer_ != Bevel::None && bevel_width_ > 0) {
    qDrawShadePanel(&painter, rect(), palette(), bevel_outer_ == Bevel::Lowered, bevel_width_);
  }
  if (!caption_.isEmpty()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
  }
}

}  // namespace tarvick
