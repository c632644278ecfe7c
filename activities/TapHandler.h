#pragma once

#include "platform/assets/SoundClip.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The kitchen tap: a tap on its shape opens or closes it (the runtime's pointer-down), and while it is open
// the dirty dish in the sink loses its dirt a little every frame, with an effect and a sound when it is clean.
// The running water's look is not its business.
class TapHandler : public Behaviour {
  PH_COMPONENT_TYPE(TapHandler)
 public:
  Ref<SceneObject> sinkPlacingObject;
  SoundClipRef completeSound;
  Ref<ParticleEffect> completePS;
  bool tapOpen = false;

  void OnStarted() override;
  void OnFrame() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
};

}  // namespace ph
