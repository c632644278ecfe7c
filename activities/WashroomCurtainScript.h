#pragma once

#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/assets/SoundClip.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// An animated curtain (the shower curtain): a tap on its opening area plays the opening animation, a tap on a
// closing area the closing one, and the new state takes effect when the animation's end event raises
// GameManager::animationComplete. Touches are ignored while an animation runs. What lies behind (objects'
// shapes, placement areas with their items) is usable only while it is open; every visit it starts closed.
class WashroomCurtainScript : public Behaviour {
  PH_COMPONENT_TYPE(WashroomCurtainScript)
 public:
  Ref<SceneObject> curtainCollider;
  std::vector<Ref<SceneObject>> curtainCollider1;
  Ref<SceneObject> curtain;
  std::vector<AnimationClipRef> curtainAnimation;  // 0 opens, 1 closes
  std::vector<Ref<SceneObject>> objects;
  std::vector<Ref<SceneObject>> placingObject;
  SoundClipRef curtainSound;
  bool stop = false;
  Vec3 location;
  bool isOpen = false;

  void OnTouchBegin();

  void OnStarted() override;
  void OnFrame() override;

 private:
  void PlayChange(size_t which);
  void SetBehindUsable(bool usable);
};

}  // namespace ph
