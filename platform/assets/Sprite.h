#pragma once

#include <memory>
#include <string>

#include "platform/assets/Image.h"
#include "platform/core/Math.h"

namespace ph {

// A picture: its pixel size, where its pivot lies (0..1 of its size) and how many pixels make a world unit.
struct Sprite {
  std::string name;  // asset path below assets/, e.g. "sprites/shelf.svg"
  std::string file;  // resolved file path, empty for run-time sprites
  int width = 0;
  int height = 0;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  bool placeholder = false;  // the file was missing or unreadable
  // Nine-slice border in pixels: left, bottom, right, top.
  float border[4] = {0, 0, 0, 0};
  std::shared_ptr<Image> image;  // the pixels of a run-time sprite (no file), see MakeImageSprite

  Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

// A sprite made at run time from the part (x, y, w, h) of `image` (pixels, origin top left); the part is
// copied unless it is the whole image, which is then shared.
SpriteRef MakeImageSprite(std::shared_ptr<Image> image, int x, int y, int w, int h, Vec2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100, const std::string& name = "run-time sprite");

}  // namespace ph
