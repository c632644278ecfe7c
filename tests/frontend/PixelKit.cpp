#include "tests/frontend/PixelKit.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/render/Assets.h"
#include "platform/render/FrameCollector.h"
#include "platform/sdl/SdlRenderer.h"

namespace ph::test {

namespace fs = std::filesystem;

TempAssets::TempAssets() : previous_(Assets::Root()) {
  static int n = 0;
  root = fs::temp_directory_path() / ("playhouse-assets-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  fs::remove_all(root);
  fs::create_directories(root / "sprites");
  Assets::SetRoot(root.string());
}

TempAssets::~TempAssets() {
  Assets::SetRoot(previous_);
  std::error_code ec;
  fs::remove_all(root, ec);
}

std::string TempAssets::Write(const std::string& name, const std::string& content) {
  fs::create_directories((root / name).parent_path());
  std::ofstream(root / name, std::ios::binary) << content;
  return name;
}

std::string TempAssets::Svg(const std::string& name, const std::string& body, int w, int h) {
  return Write("sprites/" + name + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                                               "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " +
                                               std::to_string(w) + " " + std::to_string(h) + "\">" + body + "</svg>");
}

std::string TempAssets::Solid(const std::string& name, const std::string& color, int w, int h) {
  return Svg(name,
             "<rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + color + "\"/>",
             w, h);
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
