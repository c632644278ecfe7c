#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// On the fish area (its PlacingObjectData): a fish put there lies down across it, turned by -90°, and stays.
class FishHandler : public Behaviour {
  PH_COMPONENT_TYPE(FishHandler)
 public:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnObjectPlaced(SceneObject* point);
};

}  // namespace ph
