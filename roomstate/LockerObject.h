#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/MotionTween.h"

namespace ph {

enum class lockerState { open = 0, close = 1 };

// A cupboard, drawer or box whose contents (the items on its areas) can be taken only while it is open. It
// swaps an open and a closed picture, or turns its door about the vertical axis (in 1 s, taps ignored
// meanwhile). Every locker closes itself when its room starts. It listens to the touch hub's events while
// enabled; a turning locker listens to touches on its own shape, or to any touch when it has none.
class LockerObject : public Behaviour {
  PH_COMPONENT_TYPE(LockerObject)
 public:
  lockerState currentState = lockerState::close;
  std::vector<Ref<HitShape>> arrayOfAreaUnderConsidration;
  bool isToHideAlsoWhenClosed = false;
  bool isWorkingIndependently = true;
  bool isAngleBased = true;
  float rotationAngleY = 0;
  float defaultRotationY = 0;
  bool stop = false;
  Ref<SceneObject> OpenStateImage;
  Ref<SceneObject> CloseStateImage;
  Bounds openStateBound;
  Bounds closeStateBound;
  bool isColliderBased = false;
  SoundClipRef openingSound;
  SoundClipRef closingSound;

  lockerState CurrentState() const { return currentState; }
  // Stores the state, then closes or opens the locker.
  void SetCurrentState(lockerState value);

  void OpenTheLocker();
  void CloseTheLocker();
  void LockObjects();
  void UnlockObjects();
  void OnTouchBegin(Vec3 screenPosition);
  void OnTouchEnded();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnStarted() override;

 private:
  void SetContentsDraggable(bool draggable);
  void TurnTo(float y, bool unlockAfter);
  bool OnOwnShape(Vec2 world) const;
  MotionTween turn_;
};

}  // namespace ph
