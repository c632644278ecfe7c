#pragma once

#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The look of a picture in each house: its object's SpriteView takes the entry of `looks` for
// GameManager::houseSelected (entry 0 for the first house, 1 for the second) when it is created, and when the room
// environment dresses the room (so that looks not shown yet, such as an open door, are right in snapshots too).
// Without an entry for the house the picture keeps the look the scene gave it. For the per-house pieces the room
// environment has no list for (room doors, the lawn's garden).
class HouseLook : public Behaviour {
  PH_COMPONENT_TYPE(HouseLook)
 public:
  std::vector<SpriteRef> looks;

  void Apply();

  void OnCreated() override;
};

}  // namespace ph
