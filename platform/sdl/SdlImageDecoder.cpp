/*
 * Decodes PNG and JPEG bytes into tightly packed RGBA pixels, refusing pictures by their declared
 * size first. The header is parsed by hand, which yields both the format and the dimensions. Only
 * when these are within kMaxImageSide does SDL_image get the bytes, through the loader for that
 * format. `into` is written after the last step that can fail, so a failed decode leaves it as it
 * was.
 */
#include "platform/sdl/SdlImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>

#include "platform/sdl/SdlHandles.h"

namespace ph {

namespace {
// Big-endian read: bytes 01 02 give 258. The uint8_t cast keeps bytes from 0x80 up from
// sign-extending. The caller checks the bounds.
uint32_t Be(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
  return v;
}

bool JpegSize(const std::string& b, int& w, int& h) {
  // Markers after the start of image, each with its length, up to a start of frame.
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (uint8_t(b[at]) != 0xFF) return false;
    uint8_t marker = uint8_t(b[at + 1]);
    // A marker may be preceded by extra 0xFF fill bytes; step over one and look again.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // These markers stand alone, with no length field after them.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    uint32_t length = Be(b, at + 2, 2);
    if (length < 2) return false;
    // C4, C8 and CC lie in the start-of-frame range but are not frames, so they are skipped by
    // length.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return false;
      h = int(Be(b, at + 5, 2));
      w = int(Be(b, at + 7, 2));
      return true;
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next marker at 20.
    at += 2 + length;
  }
  return false;
}
}  // namespace

bool PictureHeaderSize(const std::string& b, bool& isPng, int& w, int& h) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
    isPng = true;
    // Masking the top bit keeps the int from going negative.
    w = int(Be(b, 16, 4) & 0x7fffffff);
    h = int(Be(b, 20, 4) & 0x7fffffff);
    return true;
  }
  if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8 && uint8_t(b[2]) == 0xFF) {
    isPng = false;
    return JpegSize(b, w, h);
  }
  return false;
}

SdlImageDecoder::SdlImageDecoder() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

bool SdlImageDecoder::Decode(const std::string& bytes, Image& into, std::string& why) const {
  bool png = false;
  int w = 0, h = 0;
  if (!PictureHeaderSize(bytes, png, w, h)) {
    why = "neither PNG nor JPEG";
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    why =
        std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(kMaxImageSide) + " a side";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) {
    why = SDL_GetError();
    return false;
  }
  SurfaceHandle s(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
  // These loaders leave the stream open, so it is closed here whether or not they succeeded.
  SDL_RWclose(rw);
  if (!s) {
    why = IMG_GetError();
    return false;
  }
  SurfaceHandle rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    why = SDL_GetError();
    return false;
  }
  into.width = rgba->w;
  into.height = rgba->h;
  into.pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  for (int y = 0; y < rgba->h; ++y)
    SDL_memcpy(&into.pixels[size_t(y) * size_t(rgba->w) * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
               size_t(rgba->w) * 4);
  into.Touch();
  return true;
}

}  // namespace ph
