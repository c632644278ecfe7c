#include "platform/sdl/SoftwareBlit.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlHandles.h"

namespace ph {

PremultipliedPicture Premultiply(SDL_Surface* surface) {
  PremultipliedPicture out;
  SurfaceHandle argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return out;
  out.width = argb->w;
  out.height = argb->h;
  out.pixels.resize(size_t(argb->w) * size_t(argb->h));
  out.shownX0 = argb->w, out.shownY0 = argb->h, out.shownX1 = 0, out.shownY1 = 0;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      uint32_t p = row[x], a = p >> 24;
      auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
      out.pixels[size_t(y) * size_t(argb->w) + size_t(x)] =
          (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
      if (a) {
        out.shownX0 = std::min(out.shownX0, x), out.shownX1 = std::max(out.shownX1, x + 1);
        out.shownY0 = std::min(out.shownY0, y), out.shownY1 = std::max(out.shownY1, y + 1);
      }
    }
  }
  if (out.shownX1 == 0) out.shownX0 = out.shownY0 = 0;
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

// Four source pixels over four target pixels.
inline void Blend4(__m128i s, uint32_t* dst, bool tinted, __m128i tint16) {
  const __m128i zero = _mm_setzero_si128();
  if (!tinted) {
    // Runs of fully opaque or fully clear pixels need no arithmetic.
    __m128i a = _mm_srli_epi32(s, 24);
    int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255)));
    if (opaque == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
      return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
  }
  __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
  if (tinted) {
    slo = Div255(_mm_mullo_epi16(slo, tint16));
    shi = Div255(_mm_mullo_epi16(shi, tint16));
  }
  __m128i lo = Over(slo, _mm_unpacklo_epi8(d, zero));
  __m128i hi = Over(shi, _mm_unpackhi_epi8(d, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}

inline void Blend1(uint32_t src, uint32_t* dst, bool tinted, __m128i tint16) {
  if (!tinted && (src >> 24) == 255) {
    *dst = src;
    return;
  }
  if ((src >> 24) == 0) return;
  const __m128i zero = _mm_setzero_si128();
  __m128i s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(src)), zero);
  if (tinted) s = Div255(_mm_mullo_epi16(s, tint16));
  __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(*dst)), zero);
  *dst = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(Over(s, d), zero)));
}

void BlendRow(const uint32_t* src, uint32_t* dst, int n, bool tinted, __m128i tint16) {
  int i = 0;
  for (; i + 4 <= n; i += 4)
    Blend4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), dst + i, tinted, tint16);
  for (; i < n; ++i) Blend1(src[i], dst + i, tinted, tint16);
}
}  // namespace

namespace {
__m128i TintLanes(SDL_Color tint) {
  // The tint multiplies premultiplied colour by colour times alpha, and alpha by alpha.
  auto k = [&](Uint8 c) { return short((int(c) * tint.a + 127) / 255); };
  return _mm_setr_epi16(k(tint.b), k(tint.g), k(tint.r), short(tint.a), k(tint.b), k(tint.g), k(tint.r), short(tint.a));
}
bool IsTinted(SDL_Color tint) { return tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255; }
}  // namespace

void BlendOnto(const PremultipliedPicture& src, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, SDL_Color tint,
               bool flipX) {
  int x0 = std::max({x, clip.x, 0}), y0 = std::max({y, clip.y, 0});
  int x1 = std::min({x + src.width, clip.x + clip.w, dst->w}), y1 = std::min({y + src.height, clip.y + clip.h, dst->h});
  if (x0 >= x1 || y0 >= y1) return;
  __m128i tint16 = TintLanes(tint);
  bool tinted = IsTinted(tint);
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

void BlendAffineOnto(const PremultipliedPicture& src, SDL_Surface* dst, const AffineQuad& q, const SDL_Rect& clip,
                     SDL_Color tint) {
  // Texel indices come from (u >> 16, v >> 16) in 16-bit halves: pictures up to 32767 pixels a side.
  if (src.width <= 0 || src.height <= 0 || src.width >= 32768 || src.height >= 32768 || src.pixels.empty()) return;
  // Target pixel centre p = origin + s * edgeS + t * edgeT; (s, t) = M^-1 (p - origin).
  const float det = q.edgeSX * q.edgeTY - q.edgeSY * q.edgeTX;
  if (!(std::fabs(det) > 1e-4f)) return;
  const float ia = q.edgeTY / det, ib = -q.edgeTX / det;  // s = ia * dx + ib * dy
  const float ic = -q.edgeSY / det, id = q.edgeSX / det;  // t = ic * dx + id * dy
  // The quad's bounding box in the target, inside the clip and the surface.
  const float xs[4] = {q.originX, q.originX + q.edgeSX, q.originX + q.edgeTX, q.originX + q.edgeSX + q.edgeTX};
  const float ys[4] = {q.originY, q.originY + q.edgeSY, q.originY + q.edgeTY, q.originY + q.edgeSY + q.edgeTY};
  const float minY = std::min({ys[0], ys[1], ys[2], ys[3]}), maxY = std::max({ys[0], ys[1], ys[2], ys[3]});
  const float minX = std::min({xs[0], xs[1], xs[2], xs[3]}), maxX = std::max({xs[0], xs[1], xs[2], xs[3]});
  const int row0 = std::max({int(std::floor(minY)), clip.y, 0});
  const int row1 = std::min({int(std::ceil(maxY)), clip.y + clip.h, dst->h});
  const int col0 = std::max({int(std::floor(minX)), clip.x, 0});
  const int col1 = std::min({int(std::ceil(maxX)), clip.x + clip.w, dst->w});
  if (row0 >= row1 || col0 >= col1) return;

  // The texel: u = (u0 + s (u1 - u0)) w follows s alone, v = (v0 + t (v1 - v0)) h follows t alone; 16.16
  // fixed point along a row.
  const float du = (q.u1 - q.u0) * float(src.width), dv = (q.v1 - q.v0) * float(src.height);
  const int32_t stepU = int32_t(std::lround(du * ia * 65536.0f)), stepV = int32_t(std::lround(dv * ic * 65536.0f));
  // The largest fixed-point coordinates that still fall on the picture's last column and row.
  const int32_t maxU = (src.width << 16) - 1, maxV = (src.height << 16) - 1;
  const __m128i tint16 = TintLanes(tint);
  const bool tinted = IsTinted(tint);
  const uint32_t* texels = src.pixels.data();
  const int width = src.width;
  const __m128i highHalf = _mm_set1_epi32(int32_t(0xFFFF0000u)), weights = _mm_set1_epi32(1 | (width << 16));

  // Along a row s and t are straight lines in x: s(x) = s0 + ia x. Each keeps x between the two places where
  // it is 0 and 1; those places move by a fixed amount from row to row, like s0 itself.
  struct Bound {
    bool flat = false;               // the value does not change along a row
    float value = 0, valueStep = 0;  // at x = 0 of the current row, and from row to row
    float lo = 0, hi = 0, loStep = 0, hiStep = 0;
    float from = 0, to = 1;
  };
  // Only the part of the picture that is not clear is walked: [from, to) of s (or t).
  auto makeBound = [&](float slope, float rowSlope, float base, float from, float to) {
    Bound bd;
    const float at0 = base + rowSlope * (float(row0) + 0.5f - q.originY);
    bd.value = at0;
    bd.valueStep = rowSlope;
    bd.from = from, bd.to = to;
    if (std::fabs(slope) < 1e-9f) {
      bd.flat = true;
      return bd;
    }
    float inv = 1 / slope;
    bd.lo = (from - at0) * inv, bd.hi = (to - at0) * inv;
    bd.loStep = bd.hiStep = -rowSlope * inv;
    if (bd.lo > bd.hi) std::swap(bd.lo, bd.hi);
    return bd;
  };
  auto fastCeil = [](float x) {
    int i = int(x);
    return i + (float(i) < x ? 1 : 0);
  };
  auto nearest = [](float x) { return _mm_cvtss_si32(_mm_set_ss(x)); };
  // Texel column c lies at s = (c / w - u0) / (u1 - u0); the same for rows and t.
  auto range = [](float c0, float c1, int size, float a, float b, float& from, float& to) {
    from = 0, to = 1;
    if (std::fabs(b - a) < 1e-9f) return;
    float f = (c0 / float(size) - a) / (b - a), g = (c1 / float(size) - a) / (b - a);
    from = std::max(0.0f, std::min(f, g)), to = std::min(1.0f, std::max(f, g));
  };
  float sFrom, sTo, tFrom, tTo;
  range(float(src.shownX0), float(src.shownX1), src.width, q.u0, q.u1, sFrom, sTo);
  range(float(src.shownY0), float(src.shownY1), src.height, q.v0, q.v1, tFrom, tTo);
  Bound bs = makeBound(ia, ib, ia * (0.5f - q.originX), sFrom, sTo);
  Bound bt = makeBound(ic, id, ic * (0.5f - q.originX), tFrom, tTo);
  const float fStepU = du * ia * 65536.0f, fStepV = dv * ic * 65536.0f;
  for (int row = row0; row < row1; ++row) {
    const float s0 = bs.value, t0 = bt.value;
    int x0 = col0, x1 = col1;
    for (const Bound* bd : {&bs, &bt}) {
      if (bd->flat) {
        if (bd->value < bd->from || bd->value >= bd->to) x1 = x0;
      } else {
        x0 = std::max(x0, fastCeil(bd->lo - 1e-4f));
        x1 = std::min(x1, fastCeil(bd->hi - 1e-4f));
      }
    }
    for (Bound* bd : {&bs, &bt}) {
      bd->value += bd->valueStep;
      bd->lo += bd->loStep;
      bd->hi += bd->hiStep;
    }
    if (x0 >= x1) continue;
    int32_t u = nearest((q.u0 * float(width) + s0 * du) * 65536.0f + float(x0) * fStepU);
    int32_t v = nearest((q.v0 * float(src.height) + t0 * dv) * 65536.0f + float(x0) * fStepV);
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + row * dst->pitch);
    if (row + 2 < row1) {
      // The rows below are next: ask for their pixels now (sprites land anywhere on a big picture).
      const char* ahead = static_cast<const char*>(dst->pixels) + (row + 2) * dst->pitch + x0 * 4;
      _mm_prefetch(ahead, _MM_HINT_T0);
      _mm_prefetch(ahead + 64, _MM_HINT_T0);
    }
    // Rounding can put the centre of a pixel on the very edge a hair outside the picture: that pixel is left
    // out, so the texels in between need no clamping.
    auto inside = [&](int64_t uu, int64_t vv) { return uu >= 0 && uu <= maxU && vv >= 0 && vv <= maxV; };
    if (!inside(u, v)) {
      ++x0;
      u += stepU;
      v += stepV;
    }
    auto lastInside = [&] {
      return inside(int64_t(u) + int64_t(stepU) * (x1 - x0 - 1), int64_t(v) + int64_t(stepV) * (x1 - x0 - 1));
    };
    if (x0 < x1 && !lastInside()) --x1;
    if (x0 >= x1 || !inside(u, v) || !lastInside()) continue;
    // Four texels at a time: index = u + v * width from (u >> 16, v >> 16) packed in 16-bit halves.
    __m128i vu = _mm_setr_epi32(u, u + stepU, u + 2 * stepU, u + 3 * stepU);
    __m128i vv = _mm_setr_epi32(v, v + stepV, v + 2 * stepV, v + 3 * stepV);
    const __m128i step4U = _mm_set1_epi32(stepU * 4), step4V = _mm_set1_epi32(stepV * 4);
    alignas(16) int32_t index[4];
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
      __m128i packed = _mm_or_si128(_mm_and_si128(vv, highHalf), _mm_srli_epi32(vu, 16));
      _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_madd_epi16(packed, weights));
      vu = _mm_add_epi32(vu, step4U);
      vv = _mm_add_epi32(vv, step4V);
      Blend4(_mm_setr_epi32(int(texels[index[0]]), int(texels[index[1]]), int(texels[index[2]]), int(texels[index[3]])),
             d + x, tinted, tint16);
    }
    if (x < x1) {
      // The last few: clear lanes past the end leave the target as it is, when the row has room for four.
      _mm_store_si128(reinterpret_cast<__m128i*>(index),
                      _mm_madd_epi16(_mm_or_si128(_mm_and_si128(vv, highHalf), _mm_srli_epi32(vu, 16)), weights));
      const int left = x1 - x;
      if (x + 4 <= dst->w) {
        alignas(16) uint32_t last[4] = {0, 0, 0, 0};
        for (int i = 0; i < left; ++i) last[i] = texels[index[i]];
        Blend4(_mm_load_si128(reinterpret_cast<const __m128i*>(last)), d + x, tinted, tint16);
      } else {
        for (int i = 0; i < left; ++i) Blend1(texels[index[i]], d + x + i, tinted, tint16);
      }
    }
  }
}

}  // namespace ph
