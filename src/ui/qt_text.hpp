#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tarvick {

/// The engine's bytes as text for a widget, in the system's 8-bit encoding.
QString ToQString(std::string_view bytes);

/// A widget's text as the engine's bytes, in the system's 8-bit encoding.
std::string ToBytes(const QString& text);

}  // namespace tarvick
