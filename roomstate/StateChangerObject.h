#pragma once

#include <vector>

#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/AnimationClip.h"
#include "platform/assets/SoundClip.h"
#include "platform/assets/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A prop that steps through pictures (or animations), one step per tap on its own shape, wrapping after the
// last. The room saver keeps `touchCount` and restores it by replaying that many taps.
class StateChangerObject : public Behaviour {
  PH_COMPONENT_TYPE(StateChangerObject)
 public:
  bool isSpriteBased = false;
  std::vector<SpriteRef> arrayOfSpritesToChangeWith;
  Ref<SpriteView> mySpriteRenderer;
  std::vector<AnimationClipRef> arrayOfAnimatioinClips;
  Ref<AnimationPlayer> myAnimator;
  SoundClipRef tappingSound;
  int touchCount = 0;  // the step shown, from 1; 0 before the first tap

  // The tap handler: the pointer going down on its own shape, or the room loader replaying a tap. Does
  // nothing while it is disabled. With no steps a tap only plays its sound.
  void OnPointerDown() override;
  void OnPointerUp() override;

  void OnStarted() override;
};

}  // namespace ph
