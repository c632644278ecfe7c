#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// A toy jeep that drives back and forth along its waypoints for ever, turning round at each; a tap on it
// makes it reverse. It polls the pointer itself.
class JeepScript : public Behaviour {
  PH_COMPONENT_TYPE(JeepScript)
 public:
  std::vector<Ref<SceneObject>> trailPoint;
  float carSpeed = 0;
  bool stop = false;
  Vec3 location;
  Vec3 carPosition;
  int i = 0;
  bool changeDirection = false;

  void OnStarted() override;
  void OnFrame() override;

 private:
  void OnTap();
  void ToggleFlip();
};

}  // namespace ph
