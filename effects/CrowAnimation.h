#pragma once

#include <vector>

#include "effects/AmbientSpawner.h"

namespace ph {

// Crows flying level towards the box's x; a crow caws (its own SoundPlayer) while it is left of x = 2.
// A DestroyCloudsScript on the box takes each one away.
class CrowAnimation : public AmbientSpawner {
  PH_COMPONENT_TYPE(CrowAnimation)
 public:
  std::vector<Ref<SceneObject>> crow;
  std::vector<Ref<SceneObject>> crowsToInstantiate;
  float maxDelay = 0;
  float minDelay = 0;
  float maxY = 0;
  float minY = 0;
  Ref<SceneObject> box;
  float speed = 0;
  bool instantiateCrow = false;

 protected:
  std::vector<Ref<SceneObject>>& Live() override { return crow; }
  const std::vector<Ref<SceneObject>>& Templates() const override { return crowsToInstantiate; }
  bool& SpawnFlag() override { return instantiateCrow; }
  Settings settings() const override { return {maxDelay, minDelay, maxY, minY, speed, box.get()}; }
  Vec3 TargetOf(const SceneObject& mover, Vec3 boxAt) const override;
  void AfterMove(SceneObject& mover) override;
};

}  // namespace ph
