#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// Fits an icon placement to the main camera when enabled: its scale follows the camera's half-height (180
// times it, over kAuthoredScale: the placement is drawn at its authored size for the game's camera of
// half-height 5) and its x goes to the left edge of the camera's view. Meant for a placement on a canvas
// that measures positions in world units (UiCanvas::unitPixels).
class ScaleIcons : public Behaviour {
  PH_COMPONENT_TYPE(ScaleIcons)
 public:
  static constexpr float kAuthoredScale = 180 * 5;

  void OnEnabled() override;
};

}  // namespace ph
