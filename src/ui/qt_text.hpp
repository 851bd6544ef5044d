#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace tarvick {

/// The engine's bytes as text for the screen, losslessly: each valid UTF-8 sequence as its
/// character, every other byte as the Latin-1 character of its code. Never converted back: a
/// widget that must give its bytes again keeps them beside the text. On Windows the bytes are
/// text of the ANSI code page and are shown through it.
QString ToQString(std::string_view bytes);

/// Text the user typed as bytes for the engine, in the encoding of the user's locale (UTF-8 on
/// a UTF-8 locale and in the "C" locale; on Windows, the ANSI code page).
std::string ToBytes(const QString& text);

/// As ToBytes, or nothing when a character has no form in that encoding: never a look-alike
/// ("best fit") or a "?" in its place, which could make a path name another file or a value say
/// something else.
std::optional<std::string> ExactBytes(const QString& text);

/// As ExactBytes, with "?" for every character that has no form in that encoding: for messages
/// only, since it may name another file.
std::string ShownBytes(const QString& text);

}  // namespace tarvick
