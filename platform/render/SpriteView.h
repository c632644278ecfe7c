#pragma once

#include <string>

#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace ph {

enum class DrawMode { Simple, Sliced };
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite at its object's transform, ordered by sorting layer, then sorting order.
class SpriteView : public Component {
  PH_COMPONENT_TYPE(SpriteView)
 public:
  SpriteRef sprite;
  Color color;
  bool flipX = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  DrawMode drawMode = DrawMode::Simple;
  Vec2 size;  // drawn size in world units in sliced mode
  MaskInteraction maskInteraction = MaskInteraction::None;
  bool isMask = false;  // this sprite clips the sprites below it that interact with masks

  // World-space box around what is drawn (the sprite's rectangle through the object's transform).
  Bounds bounds() const;
  // The drawn rectangle in the object's local space (before its transform).
  void LocalRect(Vec2& min, Vec2& max) const;
};

// A skinned body part of a character. Drawn like a sprite; its look bends with its bones.
class SkinnedSpriteView : public Component {
  PH_COMPONENT_TYPE(SkinnedSpriteView)
 public:
  SpriteRef sprite;
  Color color;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  Bounds bounds() const;
};

Bounds TransformRect(const SceneObject& o, Vec2 min, Vec2 max);

}  // namespace ph
