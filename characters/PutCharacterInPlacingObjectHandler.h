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
  void OnStarted() override;
  void OnFrame() override;

 private:
  bool* Flag() const;
  // The room was entered right after a save; only its first frame may take the save's flag.
  bool enteredAfterSave_ = false;
};

}  // namespace ph
