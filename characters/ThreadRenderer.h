#pragma once

#include <vector>

#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Draws a thread as a PolyLine through its chain of points, from the tied end to the moving end.
class ThreadRenderer : public Behaviour {
  PH_COMPONENT_TYPE(ThreadRenderer)
 public:
  std::vector<Ref<SceneObject>> arrayOfThreadPoints;
  Ref<PolyLine> myThreadRenderer;
  int length = 0;

  void OnStarted() override;
  void OnFrame() override;
};

}  // namespace ph
