/*
 * Gives picture tests a small world to draw and the means to read the result back. A PixelScene
 * sets up the camera, AddSprite places sprites in its world, and Render returns an image to be
 * sampled with PixelAt and compared with Near, while Describe turns a colour into readable text.
 */
#include "tests/frontend/PixelKit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/render/FrameCollector.h"
#include "platform/sdl/SdlGraphics.h"
#include "platform/sdl/SdlRenderer.h"

namespace ph::test {

namespace fs = std::filesystem;

Image ReadPng(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
  Image out;
  EXPECT_TRUE(DecodePngBytes(bytes, out)) << file;
  return out;
}

PixelScene::PixelScene() {
  SceneObject* cam = driver.world.CreateObject("Main Camera");
  cam->SetPosition({0, 0, -10});
  camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 1;
  camera->backgroundColor = {1, 1, 1, 1};
}

SpriteView* PixelScene::AddSprite(const std::string& name, const std::string& sprite, Vec3 position, int order,
                                  const std::string& layer) {
  SceneObject* o = driver.world.CreateObject(name);
  o->SetPosition(position);
  auto* v = o->AddComponent<SpriteView>();
  v->sprite = Assets::Sprite(sprite);
  v->sortingOrder = order;
  v->sortingLayerName = layer;
  return v;
}

Image PixelScene::Render() {
  // The step comes first so that behaviours have run before CollectFrame reads the scene; calling
  // Render twice therefore advances the world two frames.
  driver.Step();
  auto target = SdlRenderer::Offscreen(driver.world.screen.width, driver.world.screen.height);
  DrawList list;
  CollectFrame(driver.world, list);
  target->Draw(list);
  Image out;
  target->ReadPixels(out);
  return out;
}

Rgb PixelAt(const Image& image, int x, int y) {
  // Rows run from the top with four bytes a pixel: (100, 50) in a 200-wide image starts at byte
  // (50 * 200 + 100) * 4 = 40400. x and y must lie inside the image.
  const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int t) {
  return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

std::string Describe(Rgb c) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
  return text;
}

int CountContaining(const LogCapture& log, const std::string& fragment) {
  int n = 0;
  for (const auto& l : log.Lines()) n += l.text.find(fragment) != std::string::npos;
  return n;
}

}  // namespace ph::test
