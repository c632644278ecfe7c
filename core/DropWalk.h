#pragma once

#include <functional>
#include <vector>

namespace ph {

class HitShape;
class Interactable;
class PlacingObjectData;
class SceneObject;
struct RaycastHit;

// An area that accepts a dropped item: the entry `index` of the item's arrayOfAreasToCollideWith is the very
// shape that was hit. `point` is the area's nearest free point for the item, or null for an area without
// points.
struct AreaOffer {
  PlacingObjectData& area;
  int index;
  SceneObject* point;
};

enum class AreaRule {
  EnabledAreas,  // only an enabled PlacingObjectData is an area (items)
  AnyArea,       // any PlacingObjectData is (characters, garments, thread attachers)
};

// The walk every drop rule shares. Goes through `shapes` in order; for a shape whose object carries an area
// (by `rule`), through every index of item.arrayOfAreasToCollideWith whose entry is this very shape: logs
// `logLine`, then offers the area, with its nearest free point (FindNearestAvailableChildPointInArea) when it
// has points; an area whose points are all taken is passed over. `take` returns true when it placed the item,
// which ends the walk; WalkDropAreas then returns true. A shape that carries no area goes to `other` (the
// ground checks); one whose area does not list it is skipped.
bool WalkDropAreas(Interactable& item, const std::vector<HitShape*>& shapes, AreaRule rule, const char* logLine,
                   const std::function<bool(const AreaOffer&)>& take,
                   const std::function<void(HitShape&)>& other = nullptr);

// The shapes of ray hits, nearest first.
std::vector<HitShape*> ShapesOf(const std::vector<RaycastHit>& hits);

}  // namespace ph
