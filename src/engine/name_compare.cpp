#include "engine/name_compare.hpp"

#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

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

// The characters that the case mappings of one locale tie together: c with towupper(c) and
// towlower(c), and every ASCII letter with its capital, joined into classes. Two characters
// that SameIgnoringCase finds equal are always in one class. An ASCII letter folds to its
// capital (the class's first member, as no locale ties two ASCII letters that differ in more
// than case); any other character that is not alone in its class folds to the class's first
// member. Built once per locale, when the first name with a non-ASCII character is keyed.
class CaseClasses {
 public:
  explicit CaseClasses(std::string locale) : locale_(std::move(locale)) {
    const char32_t last = WCHAR_MAX < 0x10FFFF ? static_cast<char32_t>(WCHAR_MAX) : 0x10FFFF;
    std::vector<char32_t> parent(static_cast<std::size_t>(last) + 1);
    std::iota(parent.begin(), parent.end(), char32_t{0});
    auto find = [&parent](char32_t c) {
      while (parent[c] != c) c = parent[c] = parent[parent[c]];
      return c;
    };
    auto join = [&](char32_t a, char32_t b) {
      if (b > last) return;
      a = find(a);
      b = find(b);
      if (a == b) return;
      // The smaller code becomes the class's representative.
      if (a < b)
        parent[b] = a;
      else
        parent[a] = b;
    };
    for (char32_t c = 0; c <= last; ++c) {
      const auto wc = static_cast<wint_t>(c);
      join(c, static_cast<char32_t>(std::towupper(wc)));
      join(c, static_cast<char32_t>(std::towlower(wc)));
      if (c < 0x80) join(c, AsciiUpper(static_cast<unsigned char>(c)));
    }
    for (char32_t c = 0x80; c <= last; ++c) {
      if (const char32_t root = find(c); root != c) folded_.emplace(c, root);
    }
  }

  const std::string& Locale() const { return locale_; }

  char32_t Fold(char32_t c) const {
    if (c < 0x80) return AsciiUpper(static_cast<unsigned char>(c));
    const auto it = folded_.find(c);
    return it == folded_.end() ? c : it->second;
  }

 private:
  std::string locale_;
  std::unordered_map<char32_t, char32_t> folded_;
};

std::uint64_t MixKey(std::uint64_t hash, std::uint64_t code) {
  hash = (hash ^ code) * 0x9E3779B97F4A7C15ULL;
  return hash ^ (hash >> 31);
}

}  // namespace

std::uint64_t NameKey(std::string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  std::size_t i = 0;
  while (i < name.size() && static_cast<unsigned char>(name[i]) < 0x80) {
    hash = MixKey(hash, AsciiUpper(static_cast<unsigned char>(name[i])));
    ++i;
  }
  if (i == name.size()) return hash;

  static std::mutex mutex;
  static std::unique_ptr<CaseClasses> classes;
  const std::lock_guard lock(mutex);
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (!classes || classes->Locale() != (locale ? locale : "")) {
    classes = std::make_unique<CaseClasses>(locale ? locale : "");
  }
  while (i < name.size()) {
    const char32_t c = Decode(name, i);
    hash = MixKey(hash, c >= kUndecodable ? c : classes->Fold(c));
  }
  return hash;
}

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
