/*
 * Switches a placement area and the items lying in it between usable and not.
 */
#include "core/AreaGate.h"

#include "core/Interactable.h"
#include "core/PlacingObjectData.h"
#include "platform/scene/SceneObject.h"

namespace ph {

void SetItemsInAreaUsable(SceneObject& area, bool usable) {
  for (Interactable* item : area.GetComponentsInChildren<Interactable>(true)) {
    // The search also returns an Interactable on the area itself, which must keep its own state.
    if (&item->sceneObject() == &area) continue;
    item->SetEnabled(usable);
    item->isAllowToDrag = usable;
  }
}

void SetAreaUsable(SceneObject& area, bool usable) {
  if (auto* data = area.GetComponent<PlacingObjectData>()) data->SetEnabled(usable);
  SetItemsInAreaUsable(area, usable);
}

}  // namespace ph
