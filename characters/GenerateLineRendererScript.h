#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace ph {

class ThreadRenderer;

// A thread between a fixed point and a moving one, for scene content that is not an item (a balloon tied to
// the bed that bobs on its own).
class GenerateLineRendererScript : public Behaviour {
  PH_COMPONENT_TYPE(GenerateLineRendererScript)
 public:
  Ref<SceneObject> startingStaticPoint;
  Ref<SceneObject> endingMovingPoint;
  Ref<SceneObject> ThreadPrefab;
  std::string threadMaterial;
  Ref<SceneObject> thread;
  Color threadColor{1, 1, 1, 1};
  float threadWidth = 0.03f;
  Ref<ThreadRenderer> threadUsing;
  Ref<SceneObject> endPoint;

  void destroyThread();

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
};

}  // namespace ph
