#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// An on/off prop: a lamp, a fan, a tap. A tap on its own shape switches it on (objects shown, or particle
// effects played, with a looping sound) and the next one off. A one-shot particle switch never stays on:
// each tap plays its effect again. The room saver keeps `touchCount` and restores it by replaying a tap.
class SwitcherObject : public Behaviour {
  PH_COMPONENT_TYPE(SwitcherObject)
 public:
  bool isParticleSystemBased = false;
  std::vector<Ref<SceneObject>> arrayOfToTurnOn;
  std::vector<Ref<ParticleEffect>> arrayOfParticleSystems;
  bool isParticleLoopBased = true;
  SoundClipRef tappingSound;
  SoundClipRef loopingSound;
  Ref<SoundPlayer> audioSourceObject;
  bool turnOffBGMusic = false;
  float tmp = 0;
  bool touchCount = true;  // true: off, the next tap switches on

  // The tap handler: the pointer going down on the switch's own shape, or the room loader replaying a tap.
  // Does nothing while the switch is disabled.
  void OnPointerDown() override;
  void OnPointerUp() override;
  TimedTask TurnOffSoundAfterTime(float timer);

  void OnStarted() override;

 private:
  SoundPlayer* BackgroundMusic();
  // The music stays silent while any switch holds it; the last one to let go gives it its volume back.
  void SilenceMusic();
  void GiveMusicBack();
  SwitcherObject* OtherHolderOfMusic(SoundPlayer* music);
  bool holdsMusic_ = false;
  bool warnedNoMusic_ = false;
};

}  // namespace ph
