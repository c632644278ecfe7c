#pragma once

#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/AnimationClip.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Plays its scene's opening animation when the scene starts and the closing one when asked (the direct scene
// button does, before it leaves). Both are states of the AnimationPlayer on its own object, named like the clips.
class SplashController : public Behaviour {
  PH_COMPONENT_TYPE(SplashController)
 public:
  static Ref<SplashController> instance;
  AnimationClipRef openingAnimation;
  AnimationClipRef closingAnimation;
  Ref<AnimationPlayer> myAnimator;

  void OpenSplash();
  void CloseSplash();

  void OnCreated() override;
  void OnStarted() override;

 private:
  void PlayState(const AnimationClipRef& clip);
};

}  // namespace ph
