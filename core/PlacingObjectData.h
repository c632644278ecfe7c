#pragma once

#include <string>
#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Event.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// objectPlacingPoint: the point the item now sits on (the item is its child).
using ObjectPlacedTo = Event<SceneObject*>;

// A place that accepts dropped items: a shelf, a plate, a seat, a hand. Its trigger HitShape marks the region;
// its points are where items sit. Which items it accepts is decided by the items (their area lists).
class PlacingObjectData : public Behaviour {
  PH_COMPONENT_TYPE(PlacingObjectData)
 public:
  bool isTouchedObjectReset = false;
  bool isToUseWorldSpace = false;
  bool isManualMode = false;
  Ref<SpriteView> objectForReference_SP;
  Ref<SkinnedSpriteView> objectForReference_SMI;
  int sortingOrderOfPlacingObject = 0;
  std::string sortingLayerNameOfPlacingObject;
  bool isAutoGet = false;
  std::vector<Ref<SceneObject>> arrayOfPoints;
  AnimationClipRef clipToPlay;
  std::vector<SoundClipRef> arrayOfObjectPlacedSounds;
  bool isLoopType = false;
  float ClipVolume = 0.5f;
  ObjectPlacedTo OnObjectPlaced;
  Ref<SoundPlayer> myAudioSource;
  Ref<HitShape> myCollider2D;

  // The order the lowest part of an item placed here gets: one above the reference part, or as configured.
  int getSortingOrderToPlace();
  std::string getSortingLayerNameToPlace();
  void PlayObjectPlacedEvent(SceneObject* pointObject);
  void StopLoopSound();

  void OnEnabled() override;
  void OnStarted() override;

 private:
  void RefreshPlacingOrder();
};

// Scenes may carry it next to an area; it does nothing.
class PlacingObjectDataEventHandler : public Behaviour {
  PH_COMPONENT_TYPE(PlacingObjectDataEventHandler)
};

}  // namespace ph
