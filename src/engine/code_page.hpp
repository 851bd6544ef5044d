#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text that comes in as UTF-8 where the engine works in the system's narrow encoding.
namespace tarvick {

/// `utf8` in the system's narrow encoding: on Windows the ANSI code page, or nothing when the
/// bytes are no UTF-8 or a character has no form in the code page (never a look-alike); on POSIX,
/// where paths and values are bytes, the bytes unchanged.
std::optional<std::string> NarrowFromUtf8(std::string_view utf8);

}  // namespace tarvick
