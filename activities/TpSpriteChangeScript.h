#pragma once

#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The toilet-paper holder's look: a tap on the holder's own HitShape shows the next pair of pictures on the
// two parts of `tpDoor`, cycling through the lists. Polls the pointer itself in its frame step.
class TpSpriteChangeScript : public Behaviour {
  PH_COMPONENT_TYPE(TpSpriteChangeScript)
 public:
  Ref<SceneObject> tpDoor;
  std::vector<SpriteRef> tpOpenSprite;
  std::vector<SpriteRef> tpCloseSprite;
  Vec3 location;
  int index_ = 0;

  void OnTouchBegin();

  void OnFrame() override;
};

}  // namespace ph
