#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A mess on its own trigger HitShape: a puddle ("water") the mop shrinks, a cobweb ("web") the brush fades, dirt
// ("dirt") the sponge foams on. A stroke is one entry of a tool's cleaning shape into the trigger; a puddle or
// cobweb that is gone plays its effect and sound, hides its marker and takes no more strokes. Runs in the
// runtime's trigger callbacks, after the physics step.
class CleaningCollision : public Behaviour {
  PH_COMPONENT_TYPE(CleaningCollision)
 public:
  Ref<SceneObject> indicator;
  SoundClipRef cleaningSound;
  SoundClipRef completeSound;
  Ref<ParticleEffect> completePS;
  Ref<ParticleEffect> foamPS;

  // `tool` was let go: a stroke of its cleaning shape still inside this mess ends as if it had left.
  void ToolLetGo(const SceneObject& tool);

  void OnTriggerBegin(HitShape& other) override;
  void OnTriggerEnd(HitShape& other) override;
  // A mess that goes (its room is left) with a tool inside leaves the shared loop flag clear.
  void OnDisabled() override;

 private:
  // The shared loop sound (and the foam), unless the tool that came in is not in the player's hand.
  void StartLoop(const HitShape& toolShape, bool foam);
  void Gone(const HitShape& toolShape);
  void Leave();
  std::vector<Ref<HitShape>> inside_;  // shapes in the trigger now
  bool startedLoop_ = false;           // this mess started the shared loop, and nothing has left it since
};

}  // namespace ph
