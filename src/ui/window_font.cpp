/*
 * Builds one fixed font, sized in pixels rather than points.
 */
#include "ui/window_font.hpp"

namespace tarvick {

QFont WindowFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(15);
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

}  // namespace tarvick
