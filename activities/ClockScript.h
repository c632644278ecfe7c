#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// A wall clock whose hands turn all the time. Each full turn of the minute hand is an hour; the hours run
// 12 → 23 → 0 → 11 → 12, and the room's day look and night look cross-fade by them, a fixed step per frame.
class ClockScript : public Behaviour {
  PH_COMPONENT_TYPE(ClockScript)
 public:
  Ref<SceneObject> hourHand;
  Ref<SceneObject> minuteHand;
  float minuteHandSpeed = 0;
  Ref<SceneObject> dayTime;
  Ref<SceneObject> nightTime;
  float z1 = 0;
  float z2 = 0;
  int timeCount = 12;
  float previousZ = 0;
  float newZ = 0;
  float amount = 0;
  float amount1 = 0;
  bool skipFirstTime = false;

  void OnStarted() override;
  void OnFrame() override;
};

}  // namespace ph
