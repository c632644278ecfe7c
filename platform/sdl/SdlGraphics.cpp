/*
 * Turns a camera's view of the world into an Image, and Images into PNG bytes and back. A capture
 * collects the camera's draw list, draws it on an off-screen renderer kept from the last capture
 * of that size, and reads the pixels back. PNG coding wraps the pixels in SDL surfaces and leaves
 * the format to SDL_image; encoding writes through a stream that appends to a byte vector. The
 * class's coding methods forward to the free functions, and SavePng takes an empty vector as
 * failed encoding.
 */
#include "platform/sdl/SdlGraphics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/FrameCollector.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlRenderer.h"

namespace ph {

namespace {
// An SDL_RWops that appends what is written to a byte vector.
struct VectorSink {
  // The stream holds a pointer to `out`, so the vector must outlive it. Closing frees the stream
  // and leaves the bytes.
  static SDL_RWops* Open(std::vector<uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(Data(c).size()); };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return Sint64(Data(c).size()); };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL wants the number of objects back, not bytes: size 4 and n 10 append 40 bytes and return
    // 10.
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
      auto* b = static_cast<const uint8_t*>(p);
      Data(c).insert(Data(c).end(), b, b + size * n);
      return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
      SDL_FreeRW(c);
      return 0;
    };
    return rw;
  }
  static std::vector<uint8_t>& Data(SDL_RWops* c) {
    return *static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
  }
};
}  // namespace

SdlGraphics::SdlGraphics(World& world) : world_(world) {}
SdlGraphics::~SdlGraphics() = default;

std::shared_ptr<Image> SdlGraphics::RenderCamera(const Camera& camera, int width, int height) {
  auto image = std::make_shared<Image>();
  // A failed creation leaves target_ null, so the next call tries again even at the same size.
  if (!target_ || width != targetWidth_ || height != targetHeight_) {
    target_ = SdlRenderer::Offscreen(width, height);
    targetWidth_ = width;
    targetHeight_ = height;
  }
  if (!target_) return std::make_shared<Image>(std::max(width, 0), std::max(height, 0));
  DrawList list;
  CollectCamera(world_, camera, width, height, list);
  target_->Draw(list);
  target_->ReadPixels(*image);
  return image;
}

std::vector<uint8_t> EncodePngBytes(const Image& image) {
  std::vector<uint8_t> out;
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                     image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
  SDL_RWops* rw = s ? VectorSink::Open(out) : nullptr;
  // The final 1 makes SDL_image close the stream. Bytes written before a failure are dropped,
  // since empty means failed.
  if (!rw || IMG_SavePNG_RW(s.get(), rw, 1) != 0) {
    LogError(std::string("PNG not encoded: ") + (s ? IMG_GetError() : SDL_GetError()));
    out.clear();
  }
  return out;
}

bool DecodePngBytes(const std::vector<uint8_t>& png, Image& into) {
  SurfaceHandle s(IMG_LoadTyped_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1, "PNG"));
  if (!s) {
    LogWarning(std::string("PNG not decoded: ") + IMG_GetError());
    return false;
  }
  SurfaceHandle rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return false;
  into.width = rgba->w;
  into.height = rgba->h;
  into.pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  // Copied row by row: the surface's pitch may exceed width * 4, while Image has no padding.
  for (int y = 0; y < rgba->h; ++y)
    SDL_memcpy(&into.pixels[size_t(y) * size_t(rgba->w) * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
               size_t(rgba->w) * 4);
  into.Touch();
  return true;
}

std::vector<uint8_t> SdlGraphics::EncodePng(const Image& image) { return EncodePngBytes(image); }
bool SdlGraphics::DecodePng(const std::vector<uint8_t>& png, Image& into) { return DecodePngBytes(png, into); }

bool SavePng(const Image& image, const std::string& path) {
  std::vector<uint8_t> bytes = EncodePngBytes(image);
  if (bytes.empty()) {
    LogError("Screenshot " + path + " not written: the picture could not be encoded");
    return false;
  }
  // Cleared so that the message below cannot show an error left by an earlier call.
  errno = 0;
  std::ofstream f(path, std::ios::binary);
  // The flush pushes buffered bytes out now, so a full disk is reported here and not lost when `f`
  // is destroyed.
  if (!f || !f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())) || !f.flush()) {
    LogError("Screenshot " + path + " not written: " + (errno ? std::strerror(errno) : "write error"));
    return false;
  }
  return true;
}

}  // namespace ph
