#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace ph {

// The back key of a room: the first press saves the room and loads goToSceneName at once, without the
// loading screen; later presses in the same visit do nothing.
class BackButtonScript : public Behaviour {
  PH_COMPONENT_TYPE(BackButtonScript)
 public:
  std::string goToSceneName;
  bool stop = false;

  void OnFrame() override;
};

}  // namespace ph
