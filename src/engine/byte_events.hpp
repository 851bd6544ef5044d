#pragma once

// Finds the bytes that matter to the template scanners in a whole buffer, 64 bytes at a time,
// so that the text between them costs no work per byte or per line.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TARVICK_BYTE_EVENTS_SSE2 1
#endif

namespace tarvick::detail {

/// Walks the bytes of a template that need a decision: '<', NUL and the line breaks that are
/// not CR LF (a lone CR, a lone LF). CR LF breaks need none, since the output ends its lines
/// the same way; the walker still knows where the last CR or LF before a stop is, which tells
/// where that stop's line starts.
class TemplateEvents {
 public:
  explicit TemplateEvents(std::string_view bytes) : data_(bytes.data()), size_(bytes.size()) {}

  /// Position of the first byte of interest at or after `from`; the buffer's size when none is left.
  /// Line breaks in bytes that this skips over without a stop are not seen by LineStart.
  std::size_t Next(std::size_t from) {
    if (from >= size_) return size_;
    const std::size_t block = from & ~std::size_t{63};
    if (block != block_) Load(block);
    std::uint64_t bits = stops_ & (~std::uint64_t{0} << (from - block_));
    while (bits == 0) {
      if (block_ + 64 >= size_) return size_;
      Load(block_ + 64);
      bits = stops_;
    }
    return block_ + static_cast<std::size_t>(std::countr_zero(bits));
  }

  /// Where the line of the stop at `at` (a position Next returned) starts, as far as the breaks
  /// seen tell: just after the last CR or LF before it, or 0.
  std::size_t LineStart(std::size_t at) const {
    if (block_ == kNone) return after_break_;
    const std::uint64_t before = at - block_ >= 64 ? breaks_ : breaks_ & ((std::uint64_t{1} << (at - block_)) - 1);
    if (before == 0) return after_break_;
    return block_ + 64 - static_cast<std::size_t>(std::countl_zero(before));
  }

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};

  void Load(std::size_t block) {
    if (block_ != kNone && breaks_ != 0) after_break_ = block_ + 64 - static_cast<std::size_t>(std::countl_zero(breaks_));
    block_ = block;
    Masks masks;
    if (size_ - block >= 64) {
      masks = Masks64(data_ + block);
    } else {
      char tail[64];
      std::memset(tail, ' ', sizeof tail);
      std::memcpy(tail, data_ + block, size_ - block);
      masks = Masks64(tail);
      const std::uint64_t inside = (std::uint64_t{1} << (size_ - block)) - 1;
      masks.stops &= inside;
      masks.cr &= inside;
      masks.lf &= inside;
    }
    // A CR before the block's first byte or an LF after its last one completes a CR LF pair.
    const std::uint64_t cr_before = (masks.cr << 1) | std::uint64_t{block > 0 && data_[block - 1] == '\r'};
    const std::uint64_t lf_after =
        (masks.lf >> 1) | (std::uint64_t{block + 64 < size_ && data_[block + 64] == '\n'} << 63);
    stops_ = masks.stops | (masks.lf & ~cr_before) | (masks.cr & ~lf_after);
    breaks_ = masks.cr | masks.lf;
  }

  struct Masks {
    std::uint64_t stops = 0;  // '<' and NUL
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
  };

  // One bit per byte of the 64 at `p`.
  static Masks Masks64(const char* p) {
    Masks masks;
#ifdef TARVICK_BYTE_EVENTS_SSE2
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i nul = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      const auto bits = [&](__m128i hit) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit))) << (16 * i);
      };
      masks.stops |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, nul)));
      masks.cr |= bits(_mm_cmpeq_epi8(v, cr));
      masks.lf |= bits(_mm_cmpeq_epi8(v, lf));
    }
#else
    for (int i = 0; i < 64; ++i) {
      const char c = p[i];
      masks.stops |= static_cast<std::uint64_t>(c == '<' || c == '\0') << i;
      masks.cr |= static_cast<std::uint64_t>(c == '\r') << i;
      masks.lf |= static_cast<std::uint64_t>(c == '\n') << i;
    }
#endif
    return masks;
  }

  const char* data_;
  std::size_t size_;
  std::size_t block_ = kNone;
  std::uint64_t stops_ = 0;
  std::uint64_t breaks_ = 0;
  std::size_t after_break_ = 0;  // just after the last CR or LF of the blocks before block_
};

/// Walks the '<' and NUL bytes of a buffer.
class OpenerEvents {
 public:
  explicit OpenerEvents(std::string_view bytes) : data_(bytes.data()), size_(bytes.size()) {}

  /// Position of the first '<' or NUL at or after `from`; the buffer's size when none is left.
  std::size_t Next(std::size_t from) {
    if (from >= size_) return size_;
    const std::size_t block = from & ~std::size_t{63};
    if (block != block_) {
      block_ = block;
      mask_ = MaskAt(block_);
    }
    std::uint64_t bits = mask_ & (~std::uint64_t{0} << (from - block_));
    while (bits == 0) {
      block_ += 64;
      if (block_ >= size_) return size_;
      mask_ = MaskAt(block_);
      bits = mask_;
    }
    return block_ + static_cast<std::size_t>(std::countr_zero(bits));
  }

 private:
  std::uint64_t MaskAt(std::size_t at) const {
    if (size_ - at >= 64) return Mask64(data_ + at);
    char tail[64];
    std::memset(tail, ' ', sizeof tail);
    std::memcpy(tail, data_ + at, size_ - at);
    return Mask64(tail) & ((std::uint64_t{1} << (size_ - at)) - 1);
  }

  static std::uint64_t Mask64(const char* p) {
#ifdef TARVICK_BYTE_EVENTS_SSE2
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i nul = _mm_setzero_si128();
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, nul));
      mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit))) << (16 * i);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(p[i] == '<' || p[i] == '\0') << i;
    return mask;
#endif
  }

  const char* data_;
  std::size_t size_;
  std::size_t block_ = ~std::size_t{0};
  std::uint64_t mask_ = 0;
};

/// Position of the first '>', CR, LF or NUL at or after `from` in `bytes`: where a macro name
/// that starts at `from` ends, properly or not; the buffer's size when there is none.
inline std::size_t FindNameEnd(std::string_view bytes, std::size_t from) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
#ifdef TARVICK_BYTE_EVENTS_SSE2
  const __m128i gt = _mm_set1_epi8('>');
  const __m128i nul = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; from + 16 <= size; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, nul)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (const int mask = _mm_movemask_epi8(hit); mask != 0) {
      return from + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
  }
#endif
  for (; from < size; ++from) {
    const char c = data[from];
    if (c == '>' || c == '\r' || c == '\n' || c == '\0') return from;
  }
  return size;
}

/// Position of the first CR, LF or NUL at or after `from`: where the line holding `from` ends.
inline std::size_t FindLineEnd(std::string_view bytes, std::size_t from) {
  std::size_t end = FindNameEnd(bytes, from);
  while (end < bytes.size() && bytes[end] == '>') end = FindNameEnd(bytes, end + 1);
  return end;
}

}  // namespace tarvick::detail
