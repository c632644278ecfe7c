#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

class HitShape;

// The tub's soap corner. When the object named "bubbleBottle" touches the tub's own shape, the bottle leaves the
// player's hand, flies to the pour point (the tub's first child), tilts, pours, comes back down and lands by its
// drop rule; then GameManager.soapPut is set and the tub's shape goes off (one pour a visit). Reacts only in its
// collision callback, which runs after the physics step.
class TubHandler : public Behaviour {
  PH_COMPONENT_TYPE(TubHandler)
 public:
  void OnCollisionBegin(HitShape& other) override;

 private:
  TimedTask PutSoap(Ref<SceneObject> bottle);
};

}  // namespace ph
