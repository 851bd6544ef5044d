#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tarvick::detail {

/// Maps macro names, spelled exactly as written (bytes, case and all), to a value; the names
/// are views that must outlive the map. Made for the few spellings a template repeats millions
/// of times: a name of up to 16 bytes is read as two words that both hash and compare it.
template <typename T>
class SpellingMap {
 public:
  /// The value stored for `name`, or nullptr.
  T* Find(std::string_view name) {
    if (slots_.empty()) return nullptr;
    const Key key = KeyOf(name);
    for (std::size_t i = key.hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.index == 0) return nullptr;
      if (slot.hash != key.hash) continue;
      Entry& entry = entries_[slot.index - 1];
      if (entry.key.Same(key) && (name.size() <= 16 || entry.name == name)) return &entry.value;
    }
  }

  /// Stores `value` for `name`, which must not be in the map yet, and returns the stored value,
  /// which stays at its address for the map's life.
  T& Insert(std::string_view name, T value) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const Key key = KeyOf(name);
    entries_.push_back({key, name, std::move(value)});
    Place({key.hash, entries_.size()});
    return entries_.back().value;
  }

 private:
  // Two words that hold every byte of a name of up to 16 bytes (overlapping where it is
  // shorter), its length, and a hash of all its bytes.
  struct Key {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool Same(const Key& other) const { return first == other.first && last == other.last && size == other.size; }
  };

  struct Entry {
    Key key;
    std::string_view name;
    T value;
  };

  // The table holds only the hash and where the entry is, so that it stays small for templates
  // of many thousand names.
  struct Slot {
    std::uint64_t hash = 0;
    std::size_t index = 0;  // 1-based into entries_; 0 marks an empty slot
  };

  static std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }
  static std::uint64_t Load4(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
  }
  static std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
    return hash ^ (hash >> 29);
  }

  static Key KeyOf(std::string_view name) {
    const char* p = name.data();
    const std::size_t n = name.size();
    Key key;
    key.size = n;
    if (n >= 8) {
      key.first = Load8(p);
      key.last = Load8(p + n - 8);
    } else if (n >= 4) {
      key.first = Load4(p);
      key.last = Load4(p + n - 4);
    } else if (n > 0) {
      key.first = static_cast<unsigned char>(p[0]) | std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
                  std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
    }
    // Two products side by side rather than one after the other: the hash is on the path of
    // every reference.
    std::uint64_t hash = (key.first * 0x9E3779B97F4A7C15ULL) ^ (key.last * 0xC2B2AE3D27D4EB4FULL) ^ n;
    for (std::size_t at = 8; at + 8 < n; at += 8) hash = Mix(hash, Load8(p + at));
    key.hash = hash ^ (hash >> 32);
    return key;
  }

  void Place(const Slot& slot) {
    std::size_t i = slot.hash & mask_;
    while (slots_[i].index != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.index != 0) Place(slot);
    }
  }

  std::vector<Slot> slots_;
  std::deque<Entry> entries_;  // entries stay where they are as more are stored
  std::size_t mask_ = 0;
};

/// A set of macro names spelled exactly as written; the names are views that must outlive it.
class SpellingSet {
 public:
  /// Adds `name`; true when it was not in the set yet.
  bool Insert(std::string_view name) {
    if (names_.Find(name) != nullptr) return false;
    names_.Insert(name, {});
    return true;
  }

 private:
  SpellingMap<std::monostate> names_;
};

}  // namespace tarvick::detail
