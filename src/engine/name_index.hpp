#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/name_compare.hpp"

namespace tarvick {

/// Finds the first of a list of macro names that matches a name (NameMatches) in time that
/// does not grow with the list: names are filed under NameKey, and only the names filed under
/// the same key are compared, in list order. The index holds positions, not the names.
class NameIndex {
 public:
  /// Files a name whose NameKey is `key` at the next position (0, 1, 2, ...).
  void Add(std::uint64_t key) {
    const int position = static_cast<int>(next_.size());
    next_.push_back(-1);
    if ((chains_used_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = SlotFor(key);
    if (slot.first < 0) {
      slot = {key, position, position};
      ++chains_used_;
    } else {
      next_[static_cast<std::size_t>(slot.last)] = position;
      slot.last = position;
    }
  }
  /// Files `name` at the next position.
  void Add(std::string_view name) { Add(NameKey(name)); }

  /// Empties the index.
  void Clear() {
    slots_.clear();
    next_.clear();
    chains_used_ = 0;
  }

  /// Number of names filed.
  int Size() const { return static_cast<int>(next_.size()); }

  /// The first position whose name, as `name_at(position)` gives it, matches `name`, whose
  /// NameKey is `key`; or -1.
  template <typename NameAt>
  int Find(std::uint64_t key, std::string_view name, const NameAt& name_at) const {
    if (slots_.empty()) return -1;
    for (int position = SlotFor(key).first; position >= 0; position = next_[static_cast<std::size_t>(position)]) {
      if (NameMatches(name_at(position), name)) return position;
    }
    return -1;
  }
  /// The first position whose name matches `name`, or -1.
  template <typename NameAt>
  int Find(std::string_view name, const NameAt& name_at) const {
    return Find(NameKey(name), name, name_at);
  }

 private:
  // One key's chain of positions; first < 0 marks an empty slot.
  struct Slot {
    std::uint64_t key = 0;
    int first = -1;
    int last = -1;
  };

  // The slot of `key`, or the empty slot where it would go.
  const Slot& SlotFor(std::uint64_t key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = (key ^ (key >> 29)) & mask;
    while (slots_[i].first >= 0 && slots_[i].key != key) i = (i + 1) & mask;
    return slots_[i];
  }
  Slot& SlotFor(std::uint64_t key) { return const_cast<Slot&>(static_cast<const NameIndex&>(*this).SlotFor(key)); }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
      if (slot.first >= 0) SlotFor(slot.key) = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<int> next_;  // the next position filed under the same key, or -1
  std::size_t chains_used_ = 0;
};

}  // namespace tarvick
