#pragma once

#include <filesystem>
#include <string>

#include "platform/assets/Image.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/SpriteView.h"
#include "tests/support/TempAssets.h"

namespace ph::test {

// An assets folder of its own for a test, with tiny pictures written on demand; the previous assets
// root comes back when it goes.

// A driver whose main camera shows x in [-2, 2] and y in [-1, 1] on a 200 x 100 screen: 50 pixels a unit,
// the world origin at pixel (100, 50) from the top left.
struct PixelScene {
  PixelScene();
  HeadlessDriver driver{1.0f / 60.0f, 200, 100};
  Camera* camera = nullptr;
  SpriteView* AddSprite(const std::string& name, const std::string& sprite, Vec3 position, int order = 0,
                        const std::string& layer = "Default");
  // Runs one frame and draws it off-screen with the software renderer.
  Image Render();
};

// Pixel at (x, y) from the top left, as 0..255 channels.
struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const Image& image, int x, int y);
// A PNG file's pixels (an empty image, with a test failure, when it cannot be read).
Image ReadPng(const std::filesystem::path& file);
bool Near(Rgb a, Rgb b, int tolerance = 6);
std::string Describe(Rgb c);
// Log lines that contain `fragment`.
int CountContaining(const LogCapture& log, const std::string& fragment);

}  // namespace ph::test
