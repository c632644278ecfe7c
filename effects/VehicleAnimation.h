#pragma once

#include <vector>

#include "effects/AmbientSpawner.h"

namespace ph {

// Cars driving along the road towards the box, each with its motor sound (its own SoundPlayer) repeating.
// A DestroyCloudsScript on the box takes each one away.
class VehicleAnimation : public AmbientSpawner {
  PH_COMPONENT_TYPE(VehicleAnimation)
 public:
  std::vector<Ref<SceneObject>> vehicle;
  std::vector<Ref<SceneObject>> vehiclesToInstantiate;
  float maxDelay = 0;
  float minDelay = 0;
  float maxY = 0;
  float minY = 0;
  Ref<SceneObject> box;
  float speed = 0;
  bool instantiateVehicle = false;

 protected:
  std::vector<Ref<SceneObject>>& Live() override { return vehicle; }
  const std::vector<Ref<SceneObject>>& Templates() const override { return vehiclesToInstantiate; }
  bool& SpawnFlag() override { return instantiateVehicle; }
  Settings settings() const override { return {maxDelay, minDelay, maxY, minY, speed, box.get()}; }
  Vec3 TargetOf(const SceneObject& mover, Vec3 boxAt) const override;
  void AfterMove(SceneObject& mover) override;
};

}  // namespace ph
