#include "engine/detail/bulk_collector.hpp"

#include <bit>
#include <cstdint>
#include <variant>

#include "engine/detail/byte_events.hpp"
#include "engine/detail/parallel.hpp"
#include "engine/detail/reference_cache.hpp"
#include "engine/detail/spelling_map.hpp"
#include "engine/messages.hpp"

namespace tarvick::detail {
namespace {

// What one stretch of a template file holds, up to its first malformed reference.
struct CollectedPart {
  std::vector<std::string_view> spellings;  // distinct, in order of first appearance
  std::optional<std::string> error;         // the message for the first malformed reference
  bool ended_at_nul = false;
};

// The same as CollectMacros on every line of `bytes` (which start at a line's start), in one
// pass over the whole buffer, 64 bytes at a time: a name never spans a line break, so only the
// references need looking at. Where the next reference is found does not wait for where this
// one's name ends.
CollectedPart CollectPart(std::string_view bytes) {
  CollectedPart part;
  SpellingSet seen;
  ReferenceCache<std::monostate> recent;
  const std::size_t size = bytes.size();
  std::size_t skip_to = 0;  // references before this lie inside a name
  for (std::size_t block = 0; block < size; block += 64) {
    const BlockMasks masks = ScanBlock<false>(bytes, block);
    std::uint64_t references = UpToFirstNul(masks.references, masks.nuls) & ~masks.nuls;
    while (references != 0) {
      const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(references));
      references &= references - 1;
      if (at < skip_to) continue;
      const bool readable = at + 18 <= size;
      if (readable) {
        if (const auto* entry = recent.Match(bytes.data() + at + 2)) {
          skip_to = at + 3 + entry->length;
          continue;
        }
      }
      const std::size_t close = FindNameEnd(bytes, at + 2);
      if (close == size || bytes[close] != '>') {
        part.error = messages::Format(messages::kDelimiterNotFound, bytes.substr(at + 2, close - at - 2));
        return part;
      }
      const std::string_view name = bytes.substr(at + 2, close - at - 2);
      if (seen.Insert(name)) part.spellings.push_back(name);
      if (readable && !name.empty() && name.size() <= ReferenceCache<std::monostate>::kMaxName) {
        recent.Remember(name, {});
      }
      skip_to = close + 1;
    }
    if (masks.nuls != 0) {
      part.ended_at_nul = true;
      return part;
    }
  }
  return part;
}

}  // namespace

CollectedMacros CollectFromBytes(std::string_view bytes, std::size_t parallel_from) {
  const std::size_t split = ParallelSplit(bytes, parallel_from);
  CollectedPart first;
  CollectedPart second;
  if (split == 0) {
    first = CollectPart(bytes);
  } else {
    // Each part only reads the bytes and fills its own result.
    RunBeside([&] { first = CollectPart(bytes.substr(0, split)); }, [&] { second = CollectPart(bytes.substr(split)); });
  }
  CollectedMacros collected;
  for (CollectedPart* part : {&first, &second}) {
    collected.spellings.insert(collected.spellings.end(), part->spellings.begin(), part->spellings.end());
    if (part->error) {
      collected.error = std::move(part->error);
      break;
    }
    if (part->ended_at_nul) break;
  }
  return collected;
}

bool ReferencesAreClosed(std::string_view line) {
  for (std::size_t open = line.find("<!"); open != std::string_view::npos; open = line.find("<!", open)) {
    const std::size_t close = line.find('>', open + 2);
    if (close == std::string_view::npos) return false;
    open = close + 1;
  }
  return true;
}

}  // namespace tarvick::detail
