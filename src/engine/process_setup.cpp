#include "engine/process_setup.hpp"

#include <filesystem>
#include <string_view>

#include "engine/detail/platform.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"

namespace tarvick {

void IgnoreFileSizeSignal() { platform::IgnoreFileSizeSignal(); }

void IgnoreBrokenPipeSignal() { platform::IgnoreBrokenPipeSignal(); }

#ifdef _WIN32
std::vector<std::string> NarrowArguments(int argc, const wchar_t* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::wstring_view wide(argv[i]);
    std::error_code error;
    std::string narrow = platform::NarrowPath(std::filesystem::path(wide), error);
    if (error) {
      // The program's own name only names it: its shown form does.
      if (i == 0) {
        narrow = platform::ShownNarrow(wide);
      } else {
        throw EMacroError(
            messages::Format(messages::kArgumentNotInEncoding, {std::to_string(i), platform::ShownNarrow(wide)}));
      }
    }
    arguments.push_back(std::move(narrow));
  }
  return arguments;
}
#endif

}  // namespace tarvick
