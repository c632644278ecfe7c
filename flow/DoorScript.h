#pragma once

#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/assets/SoundClip.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Doors tapped open and shut, of three kinds one behaviour may carry together: a plain door (a closed and an
// open look swapped; it may lead to another scene or hide placement areas), a pair of sliding doors (each side
// animated alone, or both by one animation; the areas behind a side are usable only while it is open), and
// lists of objects switched on while a door is open. It reads the primary pointer itself, once per frame in which
// it went down, and tests the tap against each door's box; a disabled DoorScript ignores taps.
class DoorScript : public Behaviour {
  PH_COMPONENT_TYPE(DoorScript)
 public:
  Ref<SceneObject> slidingDoor;
  std::vector<Ref<SceneObject>> placingObjectForSlidingDoor;
  Ref<SceneObject> slidingDoorLeft;
  Ref<SceneObject> slidingDoorRight;
  std::vector<Ref<SceneObject>> placingObjectForLeftSide;
  std::vector<Ref<SceneObject>> placingObjectForRightSide;
  std::vector<AnimationClipRef> openDoorAnimation;     // 0 opens the left door, 1 the right
  std::vector<AnimationClipRef> closeDoorAnimation;    // 0 closes the left door, 1 the right
  std::vector<AnimationClipRef> slidingDoorAnimation;  // 0 opens both, 1 closes both
  Ref<SceneObject> doorOpen;
  Ref<SceneObject> doorClose;
  std::vector<Ref<SceneObject>> placingObject;
  std::vector<Ref<SceneObject>> objectPlaced;
  std::vector<Ref<SceneObject>> leftObjects;
  std::vector<Ref<SceneObject>> rightObjects;
  bool hasPlacingObject = false;
  bool gotoNextScene = false;
  bool hasObject = false;
  int SceneNumber = 0;
  SoundClipRef slidingDoorOpenSound;
  SoundClipRef slidingDoorCloseSound;
  SoundClipRef doorSound;
  SoundClipRef doorCloseSound;
  bool stop = false;
  Vec3 location;
  bool slidingDoorOpened = false;
  bool slidingDoorOpened1 = false;
  bool doorOpened = false;
  bool doorClosed = false;
  bool openBothSlidingDoor = false;

  void OnTouchBegin();
  void CheckChildForLeftDoor();
  void CheckChildForRightDoor();
  void CheckChildForSlidingDoor();
  void CheckChildForSlidingDoor1();
  void CheckChild();

  void OnStarted() override;
  void OnFrame() override;

 private:
  void TapLeftSlidingDoor();
  void TapRightSlidingDoor();
  void TapPlainDoor();
  TimedTask LeftDoorOpened();
  TimedTask LeftDoorClosed();
  TimedTask RightDoorOpened();
  TimedTask RightDoorClosed();
  TimedTask GoToNextScene();
  TimedTask Halt();
};

// Doors (windows among them) freed or held shut: the DoorScript of each enabled or disabled.
void SetDoorsUsable(const std::vector<Ref<SceneObject>>& doors, bool usable);

}  // namespace ph
