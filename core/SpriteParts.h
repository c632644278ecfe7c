#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ph {

class Component;
class SceneObject;

// One drawn part of an item: a SpriteView or a SkinnedSpriteView, with the two fields the game sorts by.
struct SpritePart {
  Component* view = nullptr;
  std::string* sortingLayerName = nullptr;
  int* sortingOrder = nullptr;
  bool skinned = false;  // a SkinnedSpriteView

  bool enabled() const;
  bool HasSprite() const;
  Bounds bounds() const;  // what it draws, in the world
};

enum class Parts { All, ActiveOnly };  // inactive objects' parts too, or not

// Every SpriteView, then every SkinnedSpriteView, of `o` and its descendants, each kind in hierarchy order.
std::vector<SpritePart> SpritePartsOf(SceneObject& o, Parts which = Parts::All);

// The lowest and highest sorting order among all parts, inactive ones included; 0 without parts.
int LowestSortingOrder(SceneObject& o);
int HighestSortingOrder(SceneObject& o);

// Puts every part on `sortingLayerName`.
void SetSortingLayer(SceneObject& o, const std::string& sortingLayerName, Parts which = Parts::All);

}  // namespace ph
