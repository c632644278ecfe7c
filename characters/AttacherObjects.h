#pragma once

#include <string>

#include "core/Interactable.h"

namespace ph {

class ThreadRenderer;

// An item on a visible thread tied to a fixed point (a balloon, a kite). Only an area that lists it can hold
// it; anywhere else it slides back to where it started. The thread's end follows it every frame.
class AttacherObjects : public Interactable {
  PH_COMPONENT_TYPE(AttacherObjects)
 public:
  Ref<SceneObject> startingStaticPoint;
  Ref<SceneObject> endingMovingPoint;
  Ref<SceneObject> ThreadPrefab;
  std::string threadMaterial;
  Color threadColor{1, 1, 1, 1};
  float threadWidth = 0.03f;
  Ref<ThreadRenderer> threadUsing;
  Ref<SceneObject> endPoint;
  Vec3 initialPosition;

  void InteractedWith() override;
  void ResetAttacherObject();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnStarted() override;
  void OnFrame() override;

 private:
  Ref<SceneObject> thread_;
};

}  // namespace ph
