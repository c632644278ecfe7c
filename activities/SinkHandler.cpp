/*
 * Raises GameManager::washDish when the placement area on the same object reports a dish that
 * still shows dirt. The listener is added with this as its key, so that OnDisabled can take it off
 * again.
 */
#include "activities/SinkHandler.h"

#include "core/PlacingObjectData.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(SinkHandler, Behaviour)

void SinkHandler::OnEnabled() {
  auto* area = sceneObject().GetComponent<PlacingObjectData>();
  if (!area) {
    LogError(sceneObject().Path() + ": SinkHandler needs a PlacingObjectData on the same object");
    return;
  }
  area->OnObjectPlaced.Add([this](SceneObject* point) { OnObjectPlaced(point); }, this);
}

void SinkHandler::OnDisabled() {
  if (auto* area = sceneObject().GetComponent<PlacingObjectData>()) area->OnObjectPlaced.RemoveAll(this);
}

void SinkHandler::OnObjectPlaced(SceneObject* objectPlacingPoint) {
  SceneObject* dish = objectPlacingPoint ? objectPlacingPoint->GetChild(0) : nullptr;
  if (!dish) return;
  Log(dish->name);
  // The dirt is child 0 of the dish, and its sprite's alpha tells how much is left: a dish at
  // alpha 0 leaves the flag as it was.
  SceneObject* dirt = dish->GetChild(0);
  auto* stains = dirt ? dirt->GetComponent<SpriteView>() : nullptr;
  if (stains && stains->color.a > 0) GameManager::washDish = true;
}

}  // namespace ph
