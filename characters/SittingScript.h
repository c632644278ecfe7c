#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// On a piece of furniture with seats (areas): a stool, toilet or toilet seat takes one character at a time,
// a sofa one per seat group. Works on the seats' enabled flags only, from what sits on them each frame.
class SittingScript : public Behaviour {
  PH_COMPONENT_TYPE(SittingScript)
 public:
  std::vector<Ref<SceneObject>> sittingArea;
  std::vector<Ref<SceneObject>> sofaSittingAreaSet;
  std::vector<Ref<SceneObject>> sofaSitting;
  Ref<SceneObject> closeTp;
  Ref<SceneObject> openTp;
  Ref<SceneObject> handle;
  std::vector<Ref<SceneObject>> points;
  int index = 0;

  void OnStarted() override;
  void OnFrame() override;

 private:
  void SingleSeatCheck();
  void SofaCheck();
};

}  // namespace ph
