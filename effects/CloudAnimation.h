#pragma once

#include <vector>

#include "effects/AmbientSpawner.h"

namespace ph {

// Clouds drifting across the sky towards the box, a new one every random pause.
// A DestroyCloudsScript on the box takes each one away.
class CloudAnimation : public AmbientSpawner {
  PH_COMPONENT_TYPE(CloudAnimation)
 public:
  std::vector<Ref<SceneObject>> clouds;
  std::vector<Ref<SceneObject>> cloudsToInstantiate;
  float maxDelay = 0;
  float minDelay = 0;
  float maxY = 0;
  float minY = 0;
  Ref<SceneObject> box;
  float speed = 0;
  bool instantiateCloud = false;

 protected:
  std::vector<Ref<SceneObject>>& Live() override { return clouds; }
  const std::vector<Ref<SceneObject>>& Templates() const override { return cloudsToInstantiate; }
  bool& SpawnFlag() override { return instantiateCloud; }
  Settings settings() const override { return {maxDelay, minDelay, maxY, minY, speed, box.get()}; }
  Vec3 TargetOf(const SceneObject& mover, Vec3 boxAt) const override;
};

}  // namespace ph
