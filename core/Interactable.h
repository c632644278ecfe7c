#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Event.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"

namespace ph {

class PlacingObjectData;

using OnTocuhStart = Event<>;
using OnTocuhEnded = Event<>;

// Every item of a room that can be picked up and dropped. It remembers where it rested when the room was
// built, keeps its sprite parts layered together, owns its sounds, and decides where it lands when released.
// An item with no SpriteView and no SkinnedSpriteView has sorting order 0 for every query and its sorting
// operations change nothing.
class Interactable : public Behaviour {
  PH_COMPONENT_TYPE(Interactable)
 public:
  std::vector<Ref<HitShape>> arrayOfAreasToCollideWith;
  bool isAllowToDrag = true;
  bool isCheckDownwards = true;
  bool isAllowToChangeAnimation = true;
  AnimationClipRef animationToTrigger;
  bool isAllowToResetAnimationOnTouch = true;
  SoundClipRef tappingSound;
  std::vector<SoundClipRef> arrayOfObjectPlacedSounds;
  bool isLoopType = false;
  float ClipVolume = 0.5f;
  Ref<SoundPlayer> myAudioSource;
  Vec3 originalScale;
  Vec3 originalPosition;
  Quat originalRotation;
  Ref<SceneObject> initParent;
  int initSortingOrder = 0;
  bool initAllowToDrag = true;
  bool DetectOnlyGroundWithinSomething = false;
  bool DetectOnlyGroundWithinNothing = false;
  Ref<SceneObject> lastInteractedWithObject;
  float boundsArea = 0.25f;
  OnTocuhStart OnTouchDown;
  OnTocuhEnded OnTouchEnded;

  // Where the released item lands. Characters, garments and thread attachers have their own rules.
  virtual void InteractedWith();
  void DetectNearestGround(bool onGround);
  int FindNearestAvailableChildPointInArea(int Index);

  int GetLowesetSortingOrder();
  int GetHighestSortingOrder();
  void ChangeMySortingOrderAccordingToPlace(int l, const std::string& sortingOrderLayer);
  void ChangeMySortingOrderAccordingToWorld();

  void PlayARandomPlaceOrItemSound(const std::vector<SoundClipRef>& PODSounds, bool isLoop, SoundPlayer* mySource);
  void PlayLoopSound();
  void StopLoopSound();
  void ResetMe();
  void StartAction();
  void EndAction();

  void OnCreated() override;
  void OnStarted() override;

  // The depth rule: |trunc(maxHeightFromCenter × 100) − trunc(y × 100)|, the order per hundredth of a unit.
  static int DepthValue(float y);

 protected:
  // The area's order, or with isToUseWorldSpace the depth order and scale at landingY, above the area's order.
  void SortForArea(PlacingObjectData& area, float landingY);
  void SortByDepthAt(float y, int lowestOrder);
  void PlayOnOwnPlayer(const AnimationClipRef& clip);
  // Which entries of arrayOfAreasToCollideWith are this very shape.
  std::vector<int> AreaIndicesOf(const HitShape& shape) const;

 private:
  // Into an accepting area found at the drop point or below it; false when all its points are taken.
  bool PlaceInArea(PlacingObjectData& area, int index, bool foundBelow);
  void MoveOntoPoint(PlacingObjectData& area, SceneObject& point);
};

}  // namespace ph
