#include "engine/code_page.hpp"

#include "engine/detail/platform.hpp"

namespace tarvick {

std::optional<std::string> NarrowFromUtf8(std::string_view utf8) {
#ifdef _WIN32
  std::string narrow;
  if (platform::NarrowFromUtf8(utf8, narrow)) return std::nullopt;
  return narrow;
#else
  return std::string(utf8);
#endif
}

}  // namespace tarvick
