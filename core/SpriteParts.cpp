/*
 * Gathers the two kinds of sprite view under an object into one flat list, so that sorting layers
 * and orders can be read or written without caring about the kind. Each entry points straight into
 * its view, so a write through it changes the component itself. An entry is usable only while that
 * component exists, which is why the functions here build a new list on each call.
 */
#include "core/SpriteParts.h"

#include <algorithm>

#include "platform/render/SpriteView.h"
#include "platform/scene/SceneObject.h"

namespace ph {

bool SpritePart::enabled() const { return view->enabled(); }

bool SpritePart::HasSprite() const {
  // The skinned flag decides the cast, so it must match the real type behind view; SpritePartsOf
  // sets both together.
  return skinned ? static_cast<bool>(static_cast<SkinnedSpriteView*>(view)->sprite)
                 : static_cast<bool>(static_cast<SpriteView*>(view)->sprite);
}

Bounds SpritePart::bounds() const {
  return skinned ? static_cast<SkinnedSpriteView*>(view)->bounds() : static_cast<SpriteView*>(view)->bounds();
}

std::vector<SpritePart> SpritePartsOf(SceneObject& o, Parts which) {
  bool includeInactive = which == Parts::All;
  std::vector<SpritePart> parts;
  for (SpriteView* v : o.GetComponentsInChildren<SpriteView>(includeInactive))
    parts.push_back({v, &v->sortingLayerName, &v->sortingOrder, false});
  for (SkinnedSpriteView* v : o.GetComponentsInChildren<SkinnedSpriteView>(includeInactive))
    parts.push_back({v, &v->sortingLayerName, &v->sortingOrder, true});
  return parts;
}

int LowestSortingOrder(SceneObject& o) {
  auto parts = SpritePartsOf(o);
  if (parts.empty()) return 0;
  // Starting from a real part instead of 0 matters: orders 5 and 8 give 5, not 0.
  int lowest = *parts.front().sortingOrder;
  for (const SpritePart& p : parts) lowest = std::min(lowest, *p.sortingOrder);
  return lowest;
}

int HighestSortingOrder(SceneObject& o) {
  auto parts = SpritePartsOf(o);
  if (parts.empty()) return 0;
  int highest = *parts.front().sortingOrder;
  for (const SpritePart& p : parts) highest = std::max(highest, *p.sortingOrder);
  return highest;
}

void SetSortingLayer(SceneObject& o, const std::string& sortingLayerName, Parts which) {
  for (const SpritePart& p : SpritePartsOf(o, which)) *p.sortingLayerName = sortingLayerName;
}

}  // namespace ph
