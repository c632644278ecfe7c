#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Handlers called by events in the keyframes of its own object's animations: curtains that free or lock the
// windows behind them, a bird at the window, a hopping rabbit, a flushing toilet, a seated character. They
// switch sounds, doors and state changers at the right moment of the animation.
class AnimationScript : public Behaviour {
  PH_COMPONENT_TYPE(AnimationScript)
 public:
  std::vector<Ref<SceneObject>> windowDoor;
  Ref<SoundPlayer> birdSound;
  SoundClipRef flushSound;
  float idleDelay = 0;
  float downDelay = 0;

  void OnCurtainOpen();
  void OnCurtainClose();
  void birdOnEnter();
  void birdOnExit();
  void onEnterAnimation();
  void playFlushSound();
  void IsRabbitUp();
  void DownAnimationDelay();
  void AnimationComplete();
  void TurnRabbitRight();
  void TurnRabbitLeft();
  void OnCharacterSitting();

 private:
  TimedTask FlushDone();
  TimedTask RabbitIdle();
  TimedTask RabbitHidden();
};

}  // namespace ph
