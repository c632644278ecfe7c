#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// The lock marker on a locked character in the drawer. Tapped, it shows the pop-up that tells how to unlock
// the character, and freezes the room until the pop-up is closed.
class LockScript : public Behaviour {
  PH_COMPONENT_TYPE(LockScript)
 public:
  Ref<SceneObject> PopUp;

  void OnPointerDown() override;
};

}  // namespace ph
