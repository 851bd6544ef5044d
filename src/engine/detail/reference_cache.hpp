#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/detail/simd.hpp"

namespace tarvick::detail {

/// Remembers the names of recent references, so that a reference written as before is told
/// by one compare of the 16 bytes after its "<!" against the name and its '>', without looking
/// for where the name ends or hashing it. Names of up to kMaxName bytes are remembered, two
/// for each pair of first bytes; a newer name takes the place of the older one.
template <typename T>
class ReferenceCache {
 public:
  static constexpr std::size_t kMaxName = 15;

  struct Entry {
    alignas(16) char pattern[16];  // the name, '>', then NUL bytes
    std::uint64_t length = 0;      // bytes of the name; 0 marks an unused entry
    T value{};
  };

  /// The entry whose name followed by '>' starts at `name`, from which 16 bytes can be read; or nullptr.
  const Entry* Match(const char* name) const {
    const Entry* set = &entries_[Set(name) * 2];
    if (set[0].length != 0 && Equal(name, set[0])) return &set[0];
    if (set[1].length != 0 && Equal(name, set[1])) return &set[1];
    return nullptr;
  }

  /// Remembers `name` (1 to kMaxName bytes, no '>') with its value.
  void Remember(std::string_view name, T value) {
    Entry* set = &entries_[Set(name.data()) * 2];
    // An unused first entry has no pattern to hand on, and the second is unused too.
    if (set[0].length != 0) set[1] = set[0];
    Entry& entry = set[0];
    std::memset(entry.pattern, 0, sizeof entry.pattern);
    std::memcpy(entry.pattern, name.data(), name.size());
    entry.pattern[name.size()] = '>';
    entry.length = name.size();
    entry.value = value;
  }

 private:
  static std::size_t Set(const char* name) {
    const auto first = static_cast<unsigned char>(name[0]);
    const auto second = static_cast<unsigned char>(name[1]);
    return (first ^ (second << 3) ^ (second >> 5)) & (kSets - 1);
  }

  // True when the 16 bytes at `text` start with the entry's name and '>'.
  static bool Equal(const char* text, const Entry& entry) {
    const unsigned compared = (2u << entry.length) - 1;
#ifdef TARVICK_SSE2
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(entry.pattern));
    const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
    return (same & compared) == compared;
#else
    (void)compared;
    return std::memcmp(text, entry.pattern, entry.length + 1) == 0;
#endif
  }

  static constexpr std::size_t kSets = 256;
  // Only the lengths are set up front: a pattern is read only once its entry has a length.
  std::array<Entry, kSets * 2> entries_;
};

}  // namespace tarvick::detail
