#pragma once

#include "platform/audio/SoundPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The washroom's shower: a hot and a cold knob (each a one-turn tween) and a lever. While the lever is open and
// a knob is open, its stream runs, the water sound plays (0.5 for one knob, 1.0 for two) and the tub fills 0.01
// every 0.1 s up to maxWaterSizeY. A full tub with running water and soap in it bubbles. It reads the primary
// pointer itself, once per frame in which it went down; nothing of it is saved.
class showerScript : public Behaviour {
  PH_COMPONENT_TYPE(showerScript)
 public:
  Ref<SceneObject> hotKnob;
  Ref<SceneObject> coldKnob;
  Ref<SceneObject> showerLever;
  Ref<SceneObject> tubCollider;
  Ref<SceneObject> tubWater;
  float maxWaterSizeY = 0;
  SoundClipRef knobSound;
  SoundClipRef leverSound;
  Ref<SoundPlayer> showerSound;
  Ref<ParticleEffect> showerHotPS;
  Ref<ParticleEffect> showerColdPS;
  Ref<ParticleEffect> bubblePS;
  bool stop = false;
  Vec3 location;
  bool hotKnobOpen = false;
  bool coldKnobOpen = false;
  bool showerLeverOpen = false;
  bool isSoundPlaying = false;
  float amount = 0;
  bool tubFilled = false;
  bool showerOn = false;

  void OnTouchBegin();

  void OnStarted() override;
  void OnFrame() override;

 private:
  struct Knob {
    Ref<SceneObject> showerScript::*knob;
    bool showerScript::*open;
    Ref<ParticleEffect> showerScript::*stream;
    bool showerScript::*otherOpen;
  };
  static const Knob kHot, kCold;
  void TouchKnob(const Knob& k);
  void KnobOpened(const Knob& k);
  void KnobClosed(const Knob& k);
  void TouchLever();
  void SetWaterHeight(float y);
  TimedTask FillTub();
};

}  // namespace ph
