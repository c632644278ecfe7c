#include "platform/sdl/SoftwareBlit.h"

#include <emmintrin.h>

#include <algorithm>

#include "platform/sdl/SdlHandles.h"

namespace ph {

PremultipliedPicture Premultiply(SDL_Surface* surface) {
  PremultipliedPicture out;
  SurfaceHandle argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return out;
  out.width = argb->w;
  out.height = argb->h;
  out.pixels.resize(size_t(argb->w) * size_t(argb->h));
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      uint32_t p = row[x], a = p >> 24;
      auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
      out.pixels[size_t(y) * size_t(argb->w) + size_t(x)] =
          (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
    }
  }
  return out;
}

namespace {
// x / 255 for 16-bit lanes holding products of two bytes, rounded.
inline __m128i Div255(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i Alphas(__m128i px16) {
  px16 = _mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
}

// dst = src + dst * (255 - src alpha) / 255, for two pixels in 16-bit lanes.
inline __m128i Over(__m128i s, __m128i d) {
  __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), Alphas(s));
  return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, ia)));
}

void BlendRow(const uint32_t* src, uint32_t* dst, int n, bool tinted, __m128i tint16) {
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (!tinted) {
      // Runs of fully opaque or fully clear pixels need no arithmetic.
      __m128i a = _mm_srli_epi32(s, 24);
      int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255)));
      if (opaque == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
        continue;
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
    }
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    if (tinted) {
      slo = Div255(_mm_mullo_epi16(slo, tint16));
      shi = Div255(_mm_mullo_epi16(shi, tint16));
    }
    __m128i lo = Over(slo, _mm_unpacklo_epi8(d, zero));
    __m128i hi = Over(shi, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) {
    __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(src[i])), zero);
    if (tinted) s = Div255(_mm_mullo_epi16(s, tint16));
    __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(dst[i])), zero);
    dst[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(Over(s, d), zero)));
  }
}
}  // namespace

void BlendOnto(const PremultipliedPicture& src, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, SDL_Color tint,
               bool flipX) {
  int x0 = std::max({x, clip.x, 0}), y0 = std::max({y, clip.y, 0});
  int x1 = std::min({x + src.width, clip.x + clip.w, dst->w}), y1 = std::min({y + src.height, clip.y + clip.h, dst->h});
  if (x0 >= x1 || y0 >= y1) return;
  // The tint multiplies premultiplied colour by colour times alpha, and alpha by alpha.
  auto k = [&](Uint8 c) { return short((int(c) * tint.a + 127) / 255); };
  __m128i tint16 =
      _mm_setr_epi16(k(tint.b), k(tint.g), k(tint.r), short(tint.a), k(tint.b), k(tint.g), k(tint.r), short(tint.a));
  bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
  std::vector<uint32_t> mirrored;
  if (flipX) mirrored.resize(size_t(x1 - x0));
  for (int row = y0; row < y1; ++row) {
    const uint32_t* s = &src.pixels[size_t(row - y) * size_t(src.width)];
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + row * dst->pitch) + x0;
    if (flipX) {
      for (int i = x0; i < x1; ++i) mirrored[size_t(i - x0)] = s[src.width - 1 - (i - x)];
      BlendRow(mirrored.data(), d, x1 - x0, tinted, tint16);
    } else {
      BlendRow(s + (x0 - x), d, x1 - x0, tinted, tint16);
    }
  }
}

}  // namespace ph
