#pragma once

#include <memory>
#include <string>

#include "platform/render/Graphics.h"

namespace ph {

class SdlRenderer;
class World;

// Off-screen captures with SDL's software renderer and PNG coding with SDL_image. Needs no display.
class SdlGraphics : public Graphics {
 public:
  explicit SdlGraphics(World& world);
  ~SdlGraphics() override;
  std::shared_ptr<Image> RenderCamera(const Camera& camera, int width, int height) override;
  std::vector<uint8_t> EncodePng(const Image& image) override;
  bool DecodePng(const std::vector<uint8_t>& png, Image& into) override;

 private:
  World& world_;
  // Kept between captures of one size, so that the pictures it has rasterised are not drawn afresh each photo.
  std::unique_ptr<SdlRenderer> target_;
  int targetWidth_ = 0, targetHeight_ = 0;
};

std::vector<uint8_t> EncodePngBytes(const Image& image);  // empty on failure, logged
bool DecodePngBytes(const std::vector<uint8_t>& png, Image& into);
// Writes `image` as a PNG file; logs an error and returns false when it cannot.
bool SavePng(const Image& image, const std::string& path);

}  // namespace ph
