#pragma once

#include <QObject>
#include <string>
#include <vector>

namespace tarvick {

/// Text lines without their line breaks, as single-byte strings.
using TStrings = std::vector<std::string>;

/// A non-visual holder of text lines; the list object stays the same for the container's life.
class TTextContainer : public QObject {
  Q_OBJECT

 public:
  /// A container with no lines.
  explicit TTextContainer(QObject* parent = nullptr) : QObject(parent) {}

  /// The container's own list, for reading and changing the lines in place.
  TStrings& Lines() { return lines_; }
  const TStrings& Lines() const { return lines_; }

  /// Replaces the lines by a copy of `lines`; the list object itself is kept.
  void SetLines(const TStrings& lines) { lines_ = lines; }

 private:
  TStrings lines_;
};

}  // namespace tarvick
