#include "engine/name_compare.hpp"

#include <cstring>
#include <cwchar>
#include <cwctype>

namespace tarvick {
namespace {

// Past the last Unicode code point.
constexpr char32_t kUndecodable = 0x110000;

constexpr unsigned char AsciiUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Decodes one character at text[pos] under LC_CTYPE. A byte that does not start a valid
// character stands for itself, offset past the last code point so that it never equals a real
// character: char32_t, because wint_t has only 16 bits on Windows.
char32_t Decode(std::string_view text, std::size_t& pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) {
    ++pos;
    return byte;
  }
  std::mbstate_t state{};
  wchar_t wc = 0;
  const std::size_t n = std::mbrtowc(&wc, text.data() + pos, text.size() - pos, &state);
  if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
    ++pos;
    return kUndecodable + byte;
  }
  pos += n;
  return static_cast<char32_t>(wc);
}

bool SameIgnoringCase(char32_t a, char32_t b) {
  if (a == b) return true;
  if (a >= kUndecodable || b >= kUndecodable) return false;
  const auto wa = static_cast<wint_t>(a);
  const auto wb = static_cast<wint_t>(b);
  return std::towupper(wa) == std::towupper(wb) || std::towlower(wa) == std::towlower(wb);
}

}  // namespace

bool NameMatches(std::string_view a, std::string_view b) {
  if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {
      // No locale folds two ASCII letters that differ in more than case into one, so this
      // cheap test rejects most mismatches before the locale is asked.
      if (ca != cb && (AsciiUpper(ca) != AsciiUpper(cb) || !SameIgnoringCase(ca, cb))) return false;
      ++i;
      ++j;
      continue;
    }
    if (!SameIgnoringCase(Decode(a, i), Decode(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

std::string_view TrimControl(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

}  // namespace tarvick
