#pragma once

#include <vector>

#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The garden of the lawn, on the main camera's object: its seed bags and, per bag, the seed and the
// vegetable it grows. Each bag's child 0 has a child 0, the seed holder, whose child 0 is the bag's seed.
class CultivationScript : public Behaviour {
  PH_COMPONENT_TYPE(CultivationScript)
 public:
  std::vector<Ref<SceneObject>> seedBag;
  std::vector<Ref<SceneObject>> seedPrefab;
  std::vector<Ref<SceneObject>> vegetablePrefab;
  std::vector<Ref<HitShape>> areasToCollideWith;

  // Every bag without a seed gets a new one.
  void GenerateSeeds();
  // The hidden vegetables of `plant`, on the points of its full look, for the bag that was used.
  void GenerateVegetables(SceneObject& plant, SceneObject& seedBagObect);

  void OnStarted() override;

  // The seed holder of a bag, or null when the bag lacks it.
  static SceneObject* SeedHolder(SceneObject* bag);
};

}  // namespace ph
