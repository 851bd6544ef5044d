#pragma once

#include <string>
#include <string_view>

namespace tarvick {

namespace detail {
bool NameMatchesSlow(std::string_view a, std::string_view b);
}  // namespace detail

/// True when two macro names are equal under the current locale's case-insensitive comparison
/// (LC_CTYPE); whole names, nothing trimmed. Bytes that are not valid characters compare as bytes.
inline bool NameMatches(std::string_view a, std::string_view b) {
  // Most comparisons fail at the first byte: two ASCII bytes that differ in more than letter
  // case never match in any locale.
  if (!a.empty() && !b.empty()) {
    const auto ca = static_cast<unsigned char>(a.front());
    const auto cb = static_cast<unsigned char>(b.front());
    if (ca < 0x80 && cb < 0x80 && ca != cb && (ca | 0x20) != (cb | 0x20)) return false;
  }
  return detail::NameMatchesSlow(a, b);
}

/// Removes every leading and trailing byte whose code is 32 or less.
std::string_view TrimControl(std::string_view text);

}  // namespace tarvick
