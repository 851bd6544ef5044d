#pragma once

#include <QFont>

namespace tarvick {

/// The font of the window and of every dialog of the program: Arial at 15 pixels.
QFont WindowFont();

}  // namespace tarvick
