#include "platform/gdi/CoverageBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win::gdi {

namespace {

#if defined(__SSE2__)
// Two pixels as eight 16-bit lanes (B, G, R, A each): the blend of `colour`
// over `under` by `cover`, rounded as (v + 127) / 255, which for
// v <= 65025 equals (y + 1 + (y >> 8)) >> 8 with y = v + 127.
__m128i BlendLanes(__m128i colour, __m128i under, __m128i cover) {
  const __m128i y = _mm_add_epi16(
      _mm_add_epi16(_mm_mullo_epi16(colour, cover), _mm_mullo_epi16(under, _mm_sub_epi16(_mm_set1_epi16(255), cover))),
      _mm_set1_epi16(127));
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(y, _mm_set1_epi16(1)), _mm_srli_epi16(y, 8)), 8);
}

// Blends the pixels four at a time; returns how many it did.
int BlendFours(std::uint32_t* pixels, const std::uint8_t* cover, int count, std::uint32_t rgb) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int(rgb)), zero);
  const __m128i colourOnly = _mm_set1_epi32(0x00FFFFFF);
  const __m128i solid = _mm_set1_epi32(int(rgb & 0x00FFFFFF));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    std::uint32_t fours;
    std::memcpy(&fours, cover + i, sizeof fours);
    auto* at = reinterpret_cast<__m128i*>(pixels + i);
    if (fours == 0) continue;    // the gaps between and around glyphs
    if (fours == 0xFFFFFFFFu) {  // inside strokes
      _mm_storeu_si128(at, solid);
      continue;
    }
    const __m128i under = _mm_loadu_si128(at);
    __m128i c = _mm_cvtsi32_si128(int(fours));
    c = _mm_unpacklo_epi8(c, c);
    c = _mm_unpacklo_epi16(c, c);  // each pixel's coverage in its four bytes
    const __m128i blended =
        _mm_packus_epi16(BlendLanes(colour, _mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(c, zero)),
                         BlendLanes(colour, _mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(c, zero)));
    const __m128i uncovered = _mm_cmpeq_epi32(c, zero);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(uncovered, under),
                                      _mm_andnot_si128(uncovered, _mm_and_si128(blended, colourOnly))));
  }
  return i;
}
#endif

}  // namespace

void BlendCoverageRow(std::uint32_t* pixels, const std::uint8_t* cover, int count, std::uint32_t rgb) {
  int i = 0;
#if defined(__SSE2__)
  i = BlendFours(pixels, cover, count, rgb);
#endif
  for (; i < count; ++i) pixels[i] = BlendCoveragePixel(pixels[i], cover[i], rgb);
}

}  // namespace win::gdi
