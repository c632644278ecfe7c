#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// A toy plane parked on the lawn. A tap on it takes it off: it taxies, climbs and then flies its loop of
// waypoints, flipping to face the way it heads where `flipPoint` says; a tap in flight lands it and brings it
// back to where it was parked. Taps during take-off and landing are ignored. It polls the pointer itself.
class PlaneScript : public Behaviour {
  PH_COMPONENT_TYPE(PlaneScript)
 public:
  std::vector<Ref<SceneObject>> trailPoint;
  std::vector<bool> flipPoint;
  Ref<SceneObject> landingPoint;
  Ref<SceneObject> touchPoint;
  bool stop = false;
  Vec3 location;
  bool objectOn = false;
  bool takeOff = false;
  Vec3 previousPosition;
  Vec3 planePosition;
  int i = 0;
  float planeSpeed = 0;
  bool doOnce = false;

  void OnStarted() override;
  void OnFrame() override;

 private:
  void OnTap();
  void TakeOff();
  void Land();
  void Fly();
  void Flip(bool flipped);
  bool flipped() const;
};

}  // namespace ph
