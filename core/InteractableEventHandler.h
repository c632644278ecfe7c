#pragma once

#include "platform/audio/SoundClip.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/MotionTween.h"

namespace ph {

// A pouring reaction for a carried item: it tilts, pours particles and loops a sound while held, and tilts
// back and stops when let go. Sits next to the item's Interactable.
class InteractableEventHandler : public Behaviour {
  PH_COMPONENT_TYPE(InteractableEventHandler)
 public:
  float rotationAngle = 0;
  float initialAngle = 0;
  Ref<ParticleEffect> grainPS;
  SoundClipRef soundToPlay;

  void StartEffect();
  void EndEffect();

  void OnStarted() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  MotionTween tilt_;
};

}  // namespace ph
