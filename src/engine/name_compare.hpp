#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvick {

/// True when two macro names are equal under the current locale's case-insensitive comparison
/// (LC_CTYPE); whole names, nothing trimmed. Bytes that are not valid characters compare as bytes.
bool NameMatches(std::string_view a, std::string_view b);

/// A hash of `name` that every name NameMatches finds equal to it shares: letters are folded to
/// one member of the set of characters that the locale's case mappings tie together, so that
/// names can be looked up by hash and then compared. Names of other letters may share it too.
std::uint64_t NameKey(std::string_view name);

/// Removes every leading and trailing byte whose code is 32 or less.
std::string_view TrimControl(std::string_view text);

}  // namespace tarvick
