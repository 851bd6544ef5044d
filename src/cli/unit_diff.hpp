#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvick::cli {

/// The unified diff (three lines of context) that turns `old_bytes`, the content of the file
/// `path`, into `new_bytes`: "--- PATH" ("--- /dev/null" when there is no file, `old_bytes`
/// empty), "+++ PATH", then the hunks. Lines are compared with their ends, so that a changed line
/// end shows; each line is printed with its own end (CR LF for a unit's lines), and a last line
/// without one is followed by "\ No newline at end of file". Empty when the bytes are equal.
std::string UnifiedDiff(std::string_view path, std::optional<std::string_view> old_bytes, std::string_view new_bytes);

/// UnifiedDiff of the unit file at `path` against `new_bytes`, from "/dev/null" when nothing but
/// a directory stands there; empty when the file is there but cannot be read, or holds `new_bytes`.
std::string UnitFileDiff(const std::string& path, std::string_view new_bytes);

}  // namespace tarvick::cli
