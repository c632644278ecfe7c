#pragma once

#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Answers the "OnBounce" event of its object's animation with a puff of dust.
class DemoBounce : public Behaviour {
  PH_COMPONENT_TYPE(DemoBounce)
 public:
  Ref<ParticleEffect> puff;
  int bounces = 0;

  void OnCreated() override;
};

}  // namespace ph
