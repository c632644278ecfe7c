#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneCall.h"

namespace ph {

// A button drawn in the room rather than on the interface (it pans with the room): a tap that goes down on its
// object's shape and comes up still over it runs `onClickCalls`, as an interface button's click would. The
// room does not pan while it is pressed.
class WorldButton : public Behaviour {
  PH_COMPONENT_TYPE(WorldButton)
 public:
  std::vector<SceneCall> onClickCalls;

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnDisabled() override;

 private:
  bool pressed_ = false;
};

}  // namespace ph
