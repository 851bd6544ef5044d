/*
 * Fills message patterns by copying the text between placeholders and putting the next argument in
 * place of each one.
 */
#include "engine/messages.hpp"

namespace tarvick::messages {

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  std::size_t reserve = pattern.size();
  for (std::string_view a : args) reserve += a.size();
  out.reserve(reserve);
  auto next = args.begin();
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const std::size_t hit = pattern.find("%s", pos);
    // The search covers the pattern only, so a "%s" inside an argument is copied as it stands and
    // takes no further argument.
    if (hit == std::string_view::npos || next == args.end()) {
      out.append(pattern.substr(pos));
      break;
    }
    out.append(pattern.substr(pos, hit - pos));
    out.append(*next++);
    pos = hit + 2;
  }
  return out;
}

}  // namespace tarvick::messages
