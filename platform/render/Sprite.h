#pragma once

#include <memory>
#include <string>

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
  std::shared_ptr<void> texture;  // set by a renderer for run-time sprites

  Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace ph
