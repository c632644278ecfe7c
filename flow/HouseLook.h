#pragma once

#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The look of a picture in each house: when created, its object's SpriteView takes the entry of `looks` for
// GameManager::houseSelected (entry 0 for the first house, 1 for the second). Without an entry for the house
// the picture keeps the look the scene gave it. For the per-house pieces the room environment does not dress
// (room doors, the lawn's garden).
class HouseLook : public Behaviour {
  PH_COMPONENT_TYPE(HouseLook)
 public:
  std::vector<SpriteRef> looks;

  void OnCreated() override;
};

}  // namespace ph
