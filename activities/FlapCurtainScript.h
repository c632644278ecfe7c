#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// A pull curtain of flaps: the player drags its last flap sideways within [minX, maxX]; the flaps bunch up on
// it as it passes their places and go back to them when it returns. The two windows behind it open only
// while it is pulled almost fully open (to within 0.5 of minX). It polls the pointer itself.
class FlapCurtainScript : public Behaviour {
  PH_COMPONENT_TYPE(FlapCurtainScript)
 public:
  std::vector<Ref<SceneObject>> curtains;
  std::vector<Ref<SceneObject>> curtainPositions;
  Ref<SceneObject> lastCurtain;
  float minX = 0;
  float maxX = 0;
  Ref<SceneObject> windowsLeft;
  Ref<SceneObject> windowsRight;
  Ref<SceneObject> selectedItem;
  bool stop = false;
  Vec3 location;
  Vec3 lastPosition;

  void OnTouchBegin();
  void OnTouchMoved();
  void OnTouchEnded();

  void OnFrame() override;

 private:
  void UpdateWindows();
};

}  // namespace ph
