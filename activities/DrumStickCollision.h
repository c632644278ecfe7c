#pragma once

#include "platform/assets/AnimationClip.h"
#include "platform/assets/SoundClip.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Plays an instrument when a drumstick (tag "stick") enters this object's trigger shape.
class DrumStickCollision : public Behaviour {
  PH_COMPONENT_TYPE(DrumStickCollision)
 public:
  Ref<SceneObject> musicalInstrument;
  AnimationClipRef instrumentAnimation;
  SoundClipRef instrumentSound;
  Ref<ParticleEffect> instrumentPS;
  bool hasAnimaton = false;
  bool hasParticleSystem = false;

  void OnTriggerBegin(HitShape& other) override;
};

}  // namespace ph
