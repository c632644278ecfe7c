#pragma once

#include "platform/assets/SoundClip.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A star hidden in a room. Tapped, it flies into the next free slot of the star bar, turning twice as it
// shrinks to half its size, and lights the slot when it arrives.
class StarScript : public Behaviour {
  PH_COMPONENT_TYPE(StarScript)
 public:
  SoundClipRef dingSound;

  void OnPointerDown() override;
  void OnPointerUp() override;
};

}  // namespace ph
