#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// On the toilet areas, the tub and the bed's sleeping area: records in the game-wide state that a character
// has been put there, clears the record once the area is empty, and after a save switches the area on again
// when it held someone.
class PutCharacterInPlacingObjectHandler : public Behaviour {
  PH_COMPONENT_TYPE(PutCharacterInPlacingObjectHandler)
 public:
  void OnObjectPlaced(SceneObject* parentX);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  bool* Flag() const;
};

}  // namespace ph
