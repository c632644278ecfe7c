/*
 * Hands out the graphics that captures and PNG coding go through: the installed pointer, or a
 * built-in fallback that logs a warning on each call and returns a plain or empty result.
 */
#include "platform/render/Graphics.h"

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"

namespace ph {

namespace {
class FallbackGraphics : public Graphics {
 public:
  std::shared_ptr<Image> RenderCamera(const Camera& camera, int width, int height) override {
    LogWarning("No renderer: the camera capture is a plain picture");
    // Negative sizes are raised to 0 before the picture is made: -5 x 20 becomes 0 x 20.
    return std::make_shared<Image>(std::max(width, 0), std::max(height, 0), camera.backgroundColor);
  }
  std::vector<uint8_t> EncodePng(const Image&) override {
    LogWarning("No renderer: PNG encoding is not available");
    return {};
  }
  bool DecodePng(const std::vector<uint8_t>&, Image&) override {
    LogWarning("No renderer: PNG decoding is not available");
    return false;
  }
};

FallbackGraphics g_fallback;
Graphics* g_installed = nullptr;
}  // namespace

Graphics& Graphics::Current() { return g_installed ? *g_installed : g_fallback; }
void Graphics::Install(Graphics* graphics) { g_installed = graphics; }

}  // namespace ph
