#include "cli/unit_diff.hpp"

#include <cstdio>
#include <dtl/dtl.hpp>
#include <sstream>
#include <vector>

#include "engine/target_path.hpp"

namespace tarvick::cli {
namespace {

constexpr std::string_view kNoNewline = "\n\\ No newline at end of file";

// The lines of `bytes`, each without its "\n" (a CR before it stays, so that line ends compare).
// A last line without "\n" carries the marker that the printer puts after it, so that it also
// differs from the same line with an end.
std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(pos)).append(kNoNewline);
      break;
    }
    lines.emplace_back(bytes.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The bytes of the file at `path`, or nothing when it cannot be read whole.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, read);
  // A directory opens, but does not read.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace

std::string UnifiedDiff(std::string_view path, std::optional<std::string_view> old_bytes, std::string_view new_bytes) {
  const std::string_view before = old_bytes.value_or(std::string_view());
  if (old_bytes && before == new_bytes) return {};
  const std::vector<std::string> old_lines = Lines(before);
  const std::vector<std::string> new_lines = Lines(new_bytes);
  dtl::Diff<std::string> diff(old_lines, new_lines);
  diff.compose();
  diff.composeUnifiedHunks();
  auto hunks = diff.getUniHunks();
  // A side without lines starts at line 0, as diff -u and patch count it; the library says 1.
  for (auto& hunk : hunks) {
    if (hunk.b == 0) hunk.a = 0;
    if (hunk.d == 0) hunk.c = 0;
  }
  std::ostringstream out;
  out << "--- " << (old_bytes ? path : std::string_view("/dev/null")) << "\n+++ " << path << "\n";
  // The library ends every printed line with std::endl, which is "\n" on every system: the
  // stream is a string stream, never a text-mode file.
  dtl::Diff<std::string>::printUnifiedFormat(hunks, out);
  return out.str();
}

std::string UnitFileDiff(const std::string& path, std::string_view new_bytes) {
  if (!TargetFileExists(path)) return UnifiedDiff(path, std::nullopt, new_bytes);
  const std::optional<std::string> old_bytes = ReadWholeFile(path);
  if (!old_bytes) return {};
  return UnifiedDiff(path, *old_bytes, new_bytes);
}

}  // namespace tarvick::cli
