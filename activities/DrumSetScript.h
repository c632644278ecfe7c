#pragma once

#include "platform/assets/AnimationClip.h"
#include "platform/assets/SoundClip.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A musical instrument that sounds, animates and sparkles when tapped. It polls the pointer itself: on the
// frame the primary pointer goes down, a tap inside its own HitShape's bounds plays it.
class DrumSetScript : public Behaviour {
  PH_COMPONENT_TYPE(DrumSetScript)
 public:
  AnimationClipRef instrumentAnimation;
  SoundClipRef tappingSound;
  Ref<ParticleEffect> instrumentPS;
  bool hasAnimaton = false;
  bool hasParticleSystem = false;
  Vec3 location;

  void OnTouchBegin();

  void OnFrame() override;
};

// The instrument's sound, its animation from the first pose, its sparkle: what a tap and a stick share.
void PlayInstrument(SceneObject* animated, const AnimationClipRef& clip, const SoundClipRef& sound,
                    ParticleEffect* sparkle, bool animate, bool sparkles);

}  // namespace ph
