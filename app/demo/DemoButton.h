#pragma once

#include "platform/assets/SoundClip.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Ui.h"

namespace ph {

// The demo's button handler: counts presses on a label, bursts confetti and clicks.
class DemoButton : public Behaviour {
  PH_COMPONENT_TYPE(DemoButton)
 public:
  Ref<UiText> label;
  Ref<ParticleEffect> confetti;
  SoundClipRef clickSound;
  int presses = 0;

  void OnPressed();  // bound to the button in the scene file
};

}  // namespace ph
