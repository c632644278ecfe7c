#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Keeps its object's PolyLine a gently waving string from `from` to `to` (world units).
class DemoWave : public Behaviour {
  PH_COMPONENT_TYPE(DemoWave)
 public:
  Vec3 from;
  Vec3 to{1, 0, 0};
  float amplitude = 0.3f;
  int points = 24;

  void OnFrame() override;
};

}  // namespace ph
