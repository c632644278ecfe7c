/*
 * Matches the shapes found at a drop against the areas an item lists, and leaves to callbacks what
 * placing the item means. The caller supplies the shapes, and their order decides which area is
 * offered first.
 */
#include "core/DropWalk.h"

#include "core/Interactable.h"
#include "core/PlacingObjectData.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace ph {

bool WalkDropAreas(Interactable& item, const std::vector<HitShape*>& shapes, AreaRule rule, const char* logLine,
                   const std::function<bool(const AreaOffer&)>& take, const std::function<void(HitShape&)>& other) {
  for (HitShape* h : shapes) {
    auto* area = h->sceneObject().GetComponent<PlacingObjectData>();
    // Under EnabledAreas a disabled area counts as a plain shape, so the ground check in `other`
    // can still accept it.
    if (!area || (rule == AreaRule::EnabledAreas && !area->enabled())) {
      if (other) other(*h);
      continue;
    }
    const auto& listed = item.arrayOfAreasToCollideWith;
    for (size_t j = 0; j < listed.size(); ++j) {
      if (listed[j].get() != h) continue;
      Log(logLine);
      const int index = static_cast<int>(j);
      SceneObject* point = nullptr;
      if (!area->arrayOfPoints.empty()) {
        int k = item.FindNearestAvailableChildPointInArea(index);
        // A full area does not end the walk; later entries and shapes still get their turn.
        if (k == -1) continue;
        point = area->arrayOfPoints[static_cast<size_t>(k)].get();
        if (!point) continue;
      }
      // A refusal moves on to the next entry, so a shape listed twice can be offered twice.
      if (take({*area, index, point})) return true;
    }
  }
  return false;
}

std::vector<HitShape*> ShapesOf(const std::vector<RaycastHit>& hits) {
  std::vector<HitShape*> shapes;
  shapes.reserve(hits.size());
  for (const RaycastHit& hit : hits) shapes.push_back(hit.shape);
  return shapes;
}

}  // namespace ph
