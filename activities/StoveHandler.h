#pragma once

#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Sits on the stove's placement area, whose child 0 is the cooking point: while the flame is on and one item
// sits on the point, the steam plays; food dropped on a lit stove steams at once. The flame is switched
// elsewhere in the room; the stove only reads whether it is active. Listens to the area's placed event while
// enabled and checks the point every frame.
class StoveHandler : public Behaviour {
  PH_COMPONENT_TYPE(StoveHandler)
 public:
  Ref<SceneObject> flame;
  Ref<ParticleEffect> steamPS;
  bool isParticleSystemPlayed = false;

  void OnObjectPlaced(SceneObject* objectPlacingPoint);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  bool Lit() const { return flame && flame->activeInHierarchy(); }
  void Steam();
};

}  // namespace ph
