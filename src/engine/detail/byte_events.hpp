#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

// Finds the bytes that matter to the template scanners in a whole buffer, 64 bytes at a time,
// so that the text between them costs no work per byte or per line.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/detail/simd.hpp"

namespace tarvick::detail {

/// What one block of 64 template bytes holds, one bit per byte (bit i for the byte at block + i).
struct BlockMasks {
  std::uint64_t references = 0;  // '<' followed by '!' (which may be the next block's first byte)
  std::uint64_t nuls = 0;
  std::uint64_t breaks = 0;       // CR and LF
  std::uint64_t lone_breaks = 0;  // a CR not followed by LF, an LF not following CR
};

namespace masks_detail {

struct Raw {
  std::uint64_t lt = 0, bang = 0, nul = 0, cr = 0, lf = 0;
};

template <bool kBreaks>
Raw Scan64(const char* p) {
  Raw raw;
#ifdef TARVICK_SSE2
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i bang = _mm_set1_epi8('!');
  const __m128i nul = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const auto bits = [&](__m128i c) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c))))
             << (16 * i);
    };
    raw.lt |= bits(lt);
    raw.bang |= bits(bang);
    raw.nul |= bits(nul);
    if constexpr (kBreaks) {
      raw.cr |= bits(cr);
      raw.lf |= bits(lf);
    }
  }
#else
  for (int i = 0; i < 64; ++i) {
    const char c = p[i];
    raw.lt |= std::uint64_t{c == '<'} << i;
    raw.bang |= std::uint64_t{c == '!'} << i;
    raw.nul |= std::uint64_t{c == '\0'} << i;
    if constexpr (kBreaks) {
      raw.cr |= std::uint64_t{c == '\r'} << i;
      raw.lf |= std::uint64_t{c == '\n'} << i;
    }
  }
#endif
  return raw;
}

}  // namespace masks_detail

/// The masks of the block of `bytes` that starts at `block` (a multiple of 64 below the size);
/// bytes beyond the end count as none of these. The line break masks only with `kBreaks`.
template <bool kBreaks>
BlockMasks ScanBlock(std::string_view bytes, std::size_t block) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  masks_detail::Raw raw;
  if (size - block >= 64) {
    raw = masks_detail::Scan64<kBreaks>(data + block);
  } else {
    char tail[64];
    std::memset(tail, ' ', sizeof tail);
    std::memcpy(tail, data + block, size - block);
    raw = masks_detail::Scan64<kBreaks>(tail);
  }
  const char after = block + 64 < size ? data[block + 64] : ' ';
  BlockMasks masks;
  masks.references = raw.lt & ((raw.bang >> 1) | (std::uint64_t{after == '!'} << 63));
  masks.nuls = raw.nul;
  if constexpr (kBreaks) {
    const char before = block > 0 ? data[block - 1] : ' ';
    masks.breaks = raw.cr | raw.lf;
    const std::uint64_t cr_before = (raw.cr << 1) | std::uint64_t{before == '\r'};
    const std::uint64_t lf_after = (raw.lf >> 1) | (std::uint64_t{after == '\n'} << 63);
    masks.lone_breaks = (raw.lf & ~cr_before) | (raw.cr & ~lf_after);
  }
  return masks;
}

/// Bits of `mask` below the first NUL of the block, and that NUL's own bit.
inline std::uint64_t UpToFirstNul(std::uint64_t mask, std::uint64_t nuls) {
  if (nuls == 0) return mask;
  const std::uint64_t first = nuls & (~nuls + 1);
  return (mask & (first - 1)) | first;
}

/// Position of the first '>', CR, LF or NUL at or after `from` in `bytes`: where a macro name
/// that starts at `from` ends, properly or not; the buffer's size when there is none.
inline std::size_t FindNameEnd(std::string_view bytes, std::size_t from) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
#ifdef TARVICK_SSE2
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
