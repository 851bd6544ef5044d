#pragma once

#include <string>
#include <string_view>

namespace tarvick {

/// True when two macro names are equal under the current locale's case-insensitive comparison
/// (LC_CTYPE); whole names, nothing trimmed. Bytes that are not valid characters compare as bytes.
bool NameMatches(std::string_view a, std::string_view b);

/// Removes every leading and trailing byte whose code is 32 or less.
std::string_view TrimControl(std::string_view text);

}  // namespace tarvick
