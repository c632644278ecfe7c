/*
 * Listens for placements on the PlacingObjectData of the same object while enabled, and turns and
 * locks the fish that arrives.
 */
#include "activities/FishHandler.h"

#include "core/Interactable.h"
#include "core/PlacingObjectData.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(FishHandler, Behaviour)

void FishHandler::OnEnabled() {
  auto* area = sceneObject().GetComponent<PlacingObjectData>();
  if (!area) {
    LogError(sceneObject().Path() + ": FishHandler needs a PlacingObjectData beside it");
    return;
  }
  // The second argument tags the handler with its owner, which is how OnDisabled finds it for
  // removal. The lambda holds a plain this, so it must not outlive the component.
  area->OnObjectPlaced.Add([this](SceneObject* point) { OnObjectPlaced(point); }, this);
}

void FishHandler::OnDisabled() {
  if (auto* area = sceneObject().GetComponent<PlacingObjectData>()) area->OnObjectPlaced.RemoveAll(this);
}

void FishHandler::OnObjectPlaced(SceneObject* point) {
  SceneObject* fish = point ? point->GetChild(0) : nullptr;
  if (!fish) return;
  fish->Rotate({0, 0, -90});
  if (auto* item = fish->GetComponent<Interactable>()) {
    item->SetEnabled(false);
    item->isAllowToDrag = false;
  }
}

}  // namespace ph
