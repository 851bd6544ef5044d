#include "engine/item_type.hpp"

#include <array>

#include "engine/name_compare.hpp"

namespace tarvick {
namespace {

// Pascal's identifiers and keywords are ASCII, and compare without regard to the case of its
// letters in every locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Only the names the RTL gives these types: a unit of the project may well declare an IShape
// interface, but also an IPAddress record, and a name says nothing sure about either.
constexpr std::array<std::string_view, 12> kManagedNames = {
    "string",  "AnsiString", "WideString", "UnicodeString", "UTF8String", "RawByteString",
    "Variant", "OleVariant", "IInterface", "IUnknown",      "IDispatch",  "IInvokable",
};

// "Array", blanks, "Of", blanks and an element type: a dynamic array, whatever the element.
// A static array has its bounds before "Of".
bool IsDynamicArray(std::string_view type) {
  constexpr std::string_view kArray = "array";
  constexpr std::string_view kOf = "of";
  if (!StartsWithIgnoringCase(type, kArray)) return false;
  std::size_t at = kArray.size();
  if (at >= type.size() || !IsBlank(type[at])) return false;
  while (at < type.size() && IsBlank(type[at])) ++at;
  if (!StartsWithIgnoringCase(type.substr(at), kOf)) return false;
  at += kOf.size();
  if (at >= type.size() || !IsBlank(type[at])) return false;
  while (at < type.size() && IsBlank(type[at])) ++at;
  return at < type.size();
}

}  // namespace

bool IsManagedTypeName(std::string_view type) {
  type = TrimControl(type);
  if (IsDynamicArray(type)) return true;
  constexpr std::string_view kSystem = "System.";
  if (StartsWithIgnoringCase(type, kSystem)) type.remove_prefix(kSystem.size());
  for (const std::string_view name : kManagedNames) {
    if (EqualsIgnoringCase(type, name)) return true;
  }
  return false;
}

}  // namespace tarvick
