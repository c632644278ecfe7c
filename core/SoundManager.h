#pragma once

#include <vector>

#include "platform/audio/SoundPlayer.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The one place a scene plays short effects and its single shared loop. Its object is named "SoundManager".
class SoundManager : public Behaviour {
  PH_COMPONENT_TYPE(SoundManager)
 public:
  static Ref<SoundManager> instance;

  Ref<SoundPlayer> effectSource;
  Ref<SoundPlayer> loopSource;
  SoundClipRef buttonClick;
  SoundClipRef hitPSEffect;
  std::vector<SoundClipRef> arrayOfCheerUps;
  SoundClipRef LetsPlay;
  SoundClipRef LetsGetCreative;

  // Once, at full volume scale, on top of whatever plays. Nothing for an empty clip.
  void PlayEffect(const SoundClipRef& x);
  // Replaces the loop and starts it from the beginning.
  void PlayLoop(const SoundClipRef& x);
  void StopLoop();

  void OnCreated() override;
};

}  // namespace ph
