#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/assets/Sprite.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A toggle that is never saved and always starts off: each frame it looks whether the primary pointer went
// down inside its own shape, and switches its picture, slides or animates an object, spins objects, shows
// objects and plays an effect.
class TurnAnimationOnWithSwitch : public Behaviour {
  PH_COMPONENT_TYPE(TurnAnimationOnWithSwitch)
 public:
  std::vector<SpriteRef> arrayOfSprite;  // 0: on, 1: off
  bool isSpriteBased = false;
  Ref<SceneObject> animObject;
  float minY = 0;
  float maxY = 0;
  float animationTime = 0;  // times the frame's duration: the slide's length
  bool isAnimationBased = false;
  bool toRewindAnimation = false;
  std::vector<Ref<SceneObject>> rotatingObject;
  float speed = 0;  // degrees a second
  bool isRotatingAnimation = false;
  std::vector<Ref<SceneObject>> ObjectsToTurnOn;
  bool isObjectBased = false;
  Ref<ParticleEffect> objectPS;
  bool isParticleSystemBased = false;
  SoundClipRef tappingSound;
  Ref<SoundPlayer> objectSound;
  bool stop = false;
  Vec3 location;
  bool isOn = false;
  bool rotateObject = false;

  void OnStarted() override;
  void OnFrame() override;

 private:
  void Tap();
  void ShowPicture(size_t index);
  void SwitchOff();
  void SwitchOn();
};

}  // namespace ph
