#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace tarvick {

/// Where an aligned child sits in its parent: along one edge, filling the rest, or placed by hand.
enum class Align { None, Top, Bottom, Left, Right, Client };

/// Gives `child` an alignment that AlignControls honours; Align::None leaves it where it is put.
void SetAlign(QWidget* child, Align align);

/// The alignment given to `child` by SetAlign; Align::None when none was given.
Align AlignOf(const QWidget* child);

/// Places the aligned, not hidden children of `parent` inside `area`: the top-aligned ones first,
/// then bottom, left and right (each keeps its height or width and takes what the earlier ones
/// left), and last the client-aligned ones, which fill what remains. Children of one alignment
/// are placed in creation order.
void AlignControls(QWidget* parent, QRect area);

/// A panel whose aligned children are laid out inside four inner margins, the spacings, which
/// add to the panel's border width and bevel.
class TExPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int SpacingLeft READ SpacingLeft WRITE SetSpacingLeft)
  Q_PROPERTY(int SpacingTop READ SpacingTop WRITE SetSpacingTop)
  Q_PROPERTY(int SpacingRight READ SpacingRight WRITE SetSpacingRight)
  Q_PROPERTY(int SpacingBottom READ SpacingBottom WRITE SetSpacingBottom)
  Q_PROPERTY(Bevel BevelOuter READ BevelOuter WRITE SetBevelOuter)
  Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

 public:
  /// The look of the panel's outer edge.
  enum class Bevel { None, Lowered, Raised };
  Q_ENUM(Bevel)

  /// A panel with all four spacings at 8, a raised outer bevel of width 1, no border and no caption.
  explicit TExPanel(QWidget* parent = nullptr);

  int SpacingLeft() const { return spacing_left_; }
  int SpacingTop() const { return spacing_top_; }
  int SpacingRight() const { return spacing_right_; }
  int SpacingBottom() const { return spacing_bottom_; }
  /// Each setter lays the children out again and repaints when the value changes; any integer,
  /// negative ones included, is accepted.
  void SetSpacingLeft(int value);
  void SetSpacingTop(int value);
  void SetSpacingRight(int value);
  void SetSpacingBottom(int value);

  Bevel BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(Bevel bevel);
  int BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int width);
  int BorderWidth() const { return border_width_; }
  void SetBorderWidth(int width);

  /// The text drawn in the middle of the panel; empty unless set, whatever the object name.
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  /// The rectangle the aligned children share: the client area less the spacings, the border
  /// and the bevel.
  QRect ChildArea() const;

  /// Lays the aligned children out again in ChildArea().
  void Realign();

 signals:
  /// The panel has changed size and its children have been laid out again.
  void resized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Stores a setting that the frame or the child area depends on; realigns and repaints only
  // when it changes.
  template <typename T>
  void SetLayoutSetting(T& setting, T value) {
    if (setting == value) return;
    setting = value;
    Changed();
  }
  void Changed();

  int spacing_left_ = 8;
  int spacing_top_ = 8;
  int spacing_right_ = 8;
  int spacing_bottom_ = 8;
  Bevel bevel_outer_ = Bevel::Raised;
  int bevel_width_ = 1;
  int border_width_ = 0;
  QString caption_;
};

}  // namespace tarvick
