#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// Keeps GameManager.windowOpened in step with the room's windows, every frame: false while every window
// shows its closed look (its child 1 is active), true as soon as one does not.
class checkWindowScript : public Behaviour {
  PH_COMPONENT_TYPE(checkWindowScript)
 public:
  std::vector<Ref<SceneObject>> windowDoor;

  void OnStarted() override;
  void OnFrame() override;
};

}  // namespace ph
