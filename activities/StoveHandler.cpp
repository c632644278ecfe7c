/*
 * Keeps the steam in step with the flame and the cooking point. OnFrame decides anew each frame
 * from the point's child count and Lit(), while the placed event lets food start it at once. Both
 * share isParticleSystemPlayed, which keeps a running effect from being started again every frame.
 */
#include "activities/StoveHandler.h"

#include "core/PlacingObjectData.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(StoveHandler, Behaviour, flame, steamPS, isParticleSystemPlayed)

void StoveHandler::OnEnabled() {
  auto* area = sceneObject().GetComponent<PlacingObjectData>();
  if (!area) {
    LogError(sceneObject().Path() + ": StoveHandler needs a PlacingObjectData on the same object");
    return;
  }
  area->OnObjectPlaced.Add([this](SceneObject* point) { OnObjectPlaced(point); }, this);
}

void StoveHandler::OnDisabled() {
  if (auto* area = sceneObject().GetComponent<PlacingObjectData>()) area->OnObjectPlaced.RemoveAll(this);
}

void StoveHandler::OnObjectPlaced(SceneObject* objectPlacingPoint) {
  int n = objectPlacingPoint ? objectPlacingPoint->childCount() : 0;
  if (n == 0) return;
  SceneObject* food = objectPlacingPoint->GetChild(n - 1);  // the newest child is the item that arrived
  Log(food->name);
  if (food->tag == "food" && Lit() && !isParticleSystemPlayed) Steam();
}

void StoveHandler::OnFrame() {
  SceneObject* point = sceneObject().GetChild(0);
  int n = point ? point->childCount() : 0;
  // With two or more items on the point the steam is left as it is, neither started nor stopped.
  if (n >= 2) return;
  if (n == 1 && Lit()) {
    if (!isParticleSystemPlayed) Steam();
    return;
  }
  if (steamPS) steamPS->Stop();
  // Cleared so that the next item, or relighting the flame, starts the steam again.
  isParticleSystemPlayed = false;
}

void StoveHandler::Steam() {
  if (steamPS) steamPS->Play();
  isParticleSystemPlayed = true;
}

}  // namespace ph
