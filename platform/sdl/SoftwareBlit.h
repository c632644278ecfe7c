#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace ph {

// Pixels with their colours multiplied by their alpha, 0xAARRGGBB, rows from the top.
struct PremultipliedPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// The picture of `surface` (any format) with premultiplied alpha.
PremultipliedPicture Premultiply(SDL_Surface* surface);

// Blends `src` one to one onto an ARGB8888 surface with its top left at (x, y), inside `clip`, tinted by
// `tint` (colour and alpha multiply the picture), mirrored left to right when `flipX`. SDL's own blitter
// is several times slower at this, the common case of a game frame.
void BlendOnto(const PremultipliedPicture& src, SDL_Surface* dst, int x, int y, const SDL_Rect& clip, SDL_Color tint,
               bool flipX);

}  // namespace ph
