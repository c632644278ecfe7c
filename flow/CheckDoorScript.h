#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// The fireplace's two doors. Each door object shows its closed look as child 0 and its open look as child 1; the
// fireplace's objects (chimneyObject) are usable only while both doors are open. Checked every frame.
class CheckDoorScript : public Behaviour {
  PH_COMPONENT_TYPE(CheckDoorScript)
 public:
  Ref<SceneObject> leftDoor;
  Ref<SceneObject> rightDoor;
  std::vector<Ref<SceneObject>> chimneyObject;  // LogHandler adds the lighting area while a log lies ready

  void OnFrame() override;
};

}  // namespace ph
