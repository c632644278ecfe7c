#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// A cleaning tool (the mop, the brush, the sponge): while the player holds it, the markers of the messes it can
// clean light up. Its cleaning shape is a child with a trigger HitShape named "mopCollider", "brushCollider" or
// "sponge"; the messes (CleaningCollision) do the cleaning when that shape enters them. Runs on the runtime's
// pointer-down on the tool's own shape and on the pointer-up after it.
class CleaningHandler : public Behaviour {
  PH_COMPONENT_TYPE(CleaningHandler)
 public:
  std::vector<Ref<SceneObject>> cleaningIndicators;

  // The finger is on the tool, from the pointer-down on it to the pointer-up after.
  bool held() const { return held_; }

  void OnPointerDown() override;
  // Hides the markers, and ends a stroke still in progress: a tool let go inside a mess stops its loop and foam.
  void OnPointerUp() override;

 private:
  bool held_ = false;
};

}  // namespace ph
