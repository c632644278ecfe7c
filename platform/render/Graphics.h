#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets/Image.h"

namespace ph {

class Camera;

// Off-screen rendering and picture files, provided by the front end. Without one installed, captures are
// plain pictures of the camera's background colour and PNG coding fails, each with a logged warning.
// All calls are made on the frame-loop thread.
class Graphics {
 public:
  virtual ~Graphics() = default;
  // What `camera` sees (the scene, not the interface or the overlay) in a new width x height picture.
  virtual std::shared_ptr<Image> RenderCamera(const Camera& camera, int width, int height) = 0;
  virtual std::vector<uint8_t> EncodePng(const Image& image) = 0;  // empty on failure
  virtual bool DecodePng(const std::vector<uint8_t>& png, Image& into) = 0;

  static Graphics& Current();
  static void Install(Graphics* graphics);  // not owned; null restores the fallback
};

}  // namespace ph
