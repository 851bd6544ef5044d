#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/macro_error.hpp"

namespace tarvick {

namespace detail {
inline const char* Find(const char* from, const char* to, char c) {
  const void* hit = std::memchr(from, c, static_cast<std::size_t>(to - from));
  return hit != nullptr ? static_cast<const char*>(hit) : to;
}
}  // namespace detail

/// Calls `visit` with each line of template bytes: CR LF, a lone CR and a lone LF each end a
/// line, a break at the very end adds no empty line, and the first NUL byte ends the template.
template <typename Visit>
void ForEachTemplateLine(std::string_view bytes, Visit&& visit) {
  if (bytes.empty()) return;
  const char* pos = bytes.data();
  // The first NUL ends the template.
  const char* const end = detail::Find(pos, pos + bytes.size(), '\0');
  // The line ends at the first CR or LF. The next of each is kept until passed, so that a
  // file without one of them is not searched to its end for every line.
  const char* next_lf = detail::Find(pos, end, '\n');
  const char* next_cr = detail::Find(pos, end, '\r');
  while (pos < end) {
    if (next_lf < pos) next_lf = detail::Find(pos, end, '\n');
    if (next_cr < pos) next_cr = detail::Find(pos, end, '\r');
    const char* stop = next_lf < next_cr ? next_lf : next_cr;
    visit(std::string_view(pos, static_cast<std::size_t>(stop - pos)));
    pos = stop;
    if (pos < end && *pos == '\r') ++pos;
    if (pos < end && *pos == '\n') ++pos;
  }
}

/// The lines of a template, either held one string a line or split from a file's bytes as
/// they are read; refers to them without copying, so they must outlive it.
class TemplateLines {
 public:
  TemplateLines(const std::vector<std::string>& lines) : held_(&lines) {}  // NOLINT: lines are lines
  explicit TemplateLines(std::string_view bytes) : bytes_(bytes) {}

  /// True when the lines are split from bytes as they are read.
  bool HoldsBytes() const { return held_ == nullptr; }
  /// The bytes that the lines are split from; empty when they are held one string a line.
  std::string_view Bytes() const { return bytes_; }

  /// Calls `visit` with every line, first to last.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    if (held_ != nullptr) {
      for (const std::string& line : *held_) visit(std::string_view(line));
    } else {
      ForEachTemplateLine(bytes_, visit);
    }
  }

 private:
  const std::vector<std::string>* held_ = nullptr;
  std::string_view bytes_;
};

/// Splits template bytes into lines by the rules of ForEachTemplateLine.
std::vector<std::string> ParseTemplate(std::string_view bytes);

/// Called in the handler of `error`: rethrows it as a TemplateLineError naming the first line
/// (1-based) on which `probe` throws EMacroError, or unchanged when it has a line already or no
/// line throws. For error paths only, as it goes over the lines once more.
template <typename Probe>
[[noreturn]] void RethrowWithLine(const EMacroError& error, const TemplateLines& lines, Probe&& probe) {
  if (dynamic_cast<const TemplateLineError*>(&error) == nullptr) {
    std::size_t number = 0;
    std::size_t failing = 0;
    lines.ForEach([&](std::string_view line) {
      ++number;
      if (failing != 0) return;
      try {
        probe(line);
      } catch (const EMacroError&) {
        failing = number;
      }
    });
    if (failing != 0) throw TemplateLineError(error.what(), failing);
  }
  throw;
}

}  // namespace tarvick
