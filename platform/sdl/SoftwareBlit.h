#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace ph {

// Pixels with their colours multiplied by their alpha, 0xAARRGGBB, rows from the top.
struct PremultipliedPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // The box of pixels that are not fully clear, [x0, x1) x [y0, y1); empty for a clear picture.
  int shownX0 = 0, shownY0 = 0, shownX1 = 0, shownY1 = 0;
};

// The picture of `surface` (any format) with premultiplied alpha.
PremultipliedPicture Premultiply(SDL_Surface* surface);

// Blends `src` one to one onto an ARGB8888 surface with its top left at (x, y), inside `clip`, tinted by
// `tint` (colour and alpha multiply the picture), mirrored left to right when `flipX`. SDL's own blitter
// is several times slower at this, the common case of a game frame.
void BlendOnto(const PremultipliedPicture& src, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, SDL_Color tint,
               bool flipX);

// A parallelogram of `src` in target pixels: the corner `origin` shows texel (u0, v0) (0..1 across the
// picture), going along `edgeS` from there moves to (u1, v0) and along `edgeT` to (u0, v1). Rotated and
// turned sprites come this way.
struct AffineQuad {
  float originX = 0, originY = 0;
  float edgeSX = 0, edgeSY = 0;
  float edgeTX = 0, edgeTY = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Blends the quad onto an ARGB8888 surface, inside `clip`, tinted like BlendOnto. Every pixel whose centre
// lies inside the quad takes the nearest texel: at the sizes pictures are rasterised for (one texel a pixel)
// that keeps them sharp, at a few times the cost of an upright blit rather than SDL's triangle filler.
// A degenerate quad draws nothing.
void BlendAffineOnto(const PremultipliedPicture& src, SDL_Surface* dst, const AffineQuad& quad, const SDL_Rect& clip,
                     SDL_Color tint);

}  // namespace ph
