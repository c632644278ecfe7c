/*
 * Supplies a placed item with its points, sorting order and layer, and holds the area's own loop
 * player. OnEnabled gathers the points and a first order, and OnStarted prepares the trigger shape
 * and the player. The order and layer are read again from the reference sprite at each query
 * unless isManualMode is set, in which case the configured values stand.
 */
#include "core/PlacingObjectData.h"

#include "core/LoopPlayer.h"
#include "platform/render/FrameCollector.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(PlacingObjectData, Behaviour, isTouchedObjectReset, isToUseWorldSpace, isManualMode,
                    objectForReference_SP, objectForReference_SMI, sortingOrderOfPlacingObject,
                    sortingLayerNameOfPlacingObject, isAutoGet, arrayOfPoints, clipToPlay, arrayOfObjectPlacedSounds,
                    isLoopType, ClipVolume, myAudioSource, myCollider2D)
PH_DEFINE_COMPONENT(PlacingObjectDataEventHandler, Behaviour)

namespace {
// The debug overlay shows every point of every active area: green when free, orange when taken.
[[maybe_unused]] const bool g_pointMarkers = [] {
  DebugMarkerSources().Add([](World& world, std::vector<DebugMarker>& out) {
    for (PlacingObjectData* area : world.FindObjectsOfType<PlacingObjectData>())
      for (const auto& point : area->arrayOfPoints)
        if (point)
          out.push_back({point->position(),
                         point->childCount() == 0 ? Color(0.2f, 0.8f, 0.3f, 1) : Color(1, 0.55f, 0.1f, 1),
                         area->sceneObject().name});
  });
  return true;
}();
}  // namespace

void PlacingObjectData::OnEnabled() {
  // Replaces the configured points with the direct children on each enabling, in child order, so
  // children added later are missed until the next one.
  if (isAutoGet) {
    arrayOfPoints.clear();
    for (SceneObject* c : sceneObject().children()) arrayOfPoints.push_back(c);
  }
  if (!isManualMode) RefreshPlacingOrder();
}

void PlacingObjectData::OnStarted() {
  myCollider2D = sceneObject().GetComponent<HitShape>();
  if (myCollider2D) myCollider2D->isTrigger = true;
  if (isLoopType) myAudioSource = AddLoopPlayer(sceneObject(), ClipVolume);
}

void PlacingObjectData::RefreshPlacingOrder() {
  if (objectForReference_SP) {
    // Adding 1.0 makes the sum a double, so the largest int does not overflow before the
    // conversion; an order of 7 gives 8. If both references are set, the skinned one below wins,
    // and with neither the configured values remain.
    sortingOrderOfPlacingObject = SaturatingInt(objectForReference_SP->sortingOrder + 1.0);
    sortingLayerNameOfPlacingObject = objectForReference_SP->sortingLayerName;
  }
  if (objectForReference_SMI) {
    sortingOrderOfPlacingObject = SaturatingInt(objectForReference_SMI->sortingOrder + 1.0);
    sortingLayerNameOfPlacingObject = objectForReference_SMI->sortingLayerName;
  }
}

int PlacingObjectData::getSortingOrderToPlace() {
  // The reference's order may have changed since the last query, for instance when the object it
  // belongs to was moved, so a stored value could be stale.
  if (!isManualMode) RefreshPlacingOrder();
  return sortingOrderOfPlacingObject;
}

std::string PlacingObjectData::getSortingLayerNameToPlace() {
  if (!isManualMode) RefreshPlacingOrder();
  return sortingLayerNameOfPlacingObject;
}

void PlacingObjectData::PlayObjectPlacedEvent(SceneObject* pointObject) {
  if (OnObjectPlaced.HasSubscribers()) OnObjectPlaced.Invoke(pointObject);
}

void PlacingObjectData::StopLoopSound() {
  if (!myAudioSource) return;
  myAudioSource->Stop();
  myAudioSource->clip = nullptr;
}

}  // namespace ph
