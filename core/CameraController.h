#pragma once

#include "platform/camera/Camera.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Slides the room's view sideways when an empty part of the room is dragged, within the background's width.
// Anything that handles a touch of its own sets `stop` for as long as it does.
class CameraController : public Behaviour {
  PH_COMPONENT_TYPE(CameraController)
 public:
  static Ref<CameraController> instance;
  bool isTouchEnabled = false;
  Ref<Camera> myCamera;
  static bool stop;
  float minimum_CameraX = 0;
  float maximum_CameraX = 0;
  Vec3 TouchStartingPosition;
  Vec3 currentTouchPosition;
  Vec3 CameraStartingPostion;
  Ref<SceneObject> bgTransform;
  bool onTouchMove = false;
  int currentFingerID = 0;

  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  // From the background's width and the view's; done at start and again whenever the view's aspect changes.
  void ComputeLimits();

 private:
  // Below the minimum gives the minimum, anything else above the maximum gives the maximum.
  float Clamped(float x) const;
  float limitsAspect_ = 0;
};

}  // namespace ph
