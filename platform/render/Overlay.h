#pragma once

#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"

namespace ph {

// The overlay pass: pictures drawn in screen pixels over the scene and the interface, once per drawn frame.
class Overlay {
 public:
  struct Item {
    float x, y, w, h;  // screen pixels, origin at the top left
    SpriteRef sprite;  // null draws a plain rectangle
    Color color;
    int depth;
  };

  Overlay(int screenWidth, int screenHeight) : width_(screenWidth), height_(screenHeight) {}
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  // A lower depth is drawn above a higher one; equal depths draw in call order.
  void DrawTexture(float x, float y, float w, float h, SpriteRef sprite, Color color, int depth = 0) {
    items_.push_back({x, y, w, h, std::move(sprite), color, depth});
  }
  const std::vector<Item>& items() const { return items_; }

 private:
  int width_, height_;
  std::vector<Item> items_;
};

// A component that draws on the overlay pass also derives from OverlayDrawer. OnOverlay runs during frame
// drawing, after the frame's behaviours, for every enabled component on an active object, in scene order.
// It may change the component's own fields; it must not create, destroy, activate or move objects.
class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  virtual void OnOverlay(Overlay& overlay) = 0;
};

}  // namespace ph
