#pragma once

#include <initializer_list>
#include <string>

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace ph {

class Component;
class SceneCanvas;
class SceneCollector;

// A component that draws into the scene pass by itself (particles, lines) also derives from Drawable. Draw
// runs while a frame is collected, after the frame's behaviours, for every enabled one on an active object,
// in scene order. It adds pieces to the canvas; it must not change the scene.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(SceneCanvas& canvas) const = 0;
};

// Where a Drawable puts what it draws: pieces sorted with the sprites by sorting layer, sorting order and
// scene order, each a set of convex polygons in target pixels (origin at the top left, y down).
class SceneCanvas {
 public:
  Vec2 ToTarget(Vec3 world) const;
  float PixelsPerUnit() const;  // target pixels per world unit
  // Starts a piece textured by `sprite`, or by `texture` without one; the polygons that follow belong to it.
  void BeginPiece(const std::string& sortingLayerName, int sortingOrder, const SpriteRef& sprite,
                  BuiltinTexture texture = BuiltinTexture::White, float rasterScale = 1);
  // A convex polygon of 3 to 16 vertices; texture coordinates run 0..1 from the top left of the picture.
  void AddPolygon(std::initializer_list<DrawVertex> vertices);
  // An upright rectangle in target pixels with the whole picture on it.
  void AddRect(float x, float y, float w, float h, Color color);

 private:
  friend class SceneCollector;
  SceneCanvas(SceneCollector& collector, const Component& source) : collector_(collector), source_(source) {}
  SceneCollector& collector_;
  const Component& source_;
};

}  // namespace ph
