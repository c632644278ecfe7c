/*
 * Stores images as rows of four bytes per pixel (red, green, blue, alpha), converts them to and
 * from float colours, and wraps an image or a rectangle of it in a sprite.
 */
#include "platform/assets/Image.h"

#include <algorithm>
#include <cassert>

#include "platform/assets/Sprite.h"

namespace ph {

namespace {
// Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Image::Image(int w, int h, Color fill) : width(w), height(h) {
  assert(w >= 0 && h >= 0);
  pixels.resize(size_t(w) * size_t(h) * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = ToByte(fill.r);
    pixels[i + 1] = ToByte(fill.g);
    pixels[i + 2] = ToByte(fill.b);
    pixels[i + 3] = ToByte(fill.a);
  }
}

Color Image::GetPixel(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width && y < height);
  // With a width of 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color c) {
  assert(x >= 0 && y >= 0 && x < width && y < height);
  uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

SpriteRef MakeImageSprite(std::shared_ptr<Image> image, int x, int y, int w, int h, Vec2 pivot, float pixelsPerUnit,
                          const std::string& name) {
  assert(image);
  // The corner is clamped first because the size limits depend on it: in an image 100 wide, x = 80
  // with w = 40 leaves w = 20.
  x = std::clamp(x, 0, image->width);
  y = std::clamp(y, 0, image->height);
  w = std::clamp(w, 0, image->width - x);
  h = std::clamp(h, 0, image->height - y);
  // A whole image is shared with the sprite, so later edits to it reach the sprite's pixels; a
  // part is copied row by row and is independent.
  if (x != 0 || y != 0 || w != image->width || h != image->height) {
    auto part = std::make_shared<Image>(w, h);
    for (int row = 0; row < h; ++row)
      std::copy_n(&image->pixels[(size_t(y + row) * size_t(image->width) + size_t(x)) * 4], size_t(w) * 4,
                  &part->pixels[size_t(row) * size_t(w) * 4]);
    image = std::move(part);
  }
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->width = w;
  s->height = h;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->image = std::move(image);
  return s;
}

}  // namespace ph
