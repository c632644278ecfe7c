#pragma once

#include "platform/audio/SoundClip.h"
#include "platform/scene/Component.h"

namespace ph {

// A sound source on an object: one clip at a time, plus any number of one-shots on top.
class SoundPlayer : public Component {
  PH_COMPONENT_TYPE(SoundPlayer)
 public:
  SoundClipRef clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;  // play the clip when the object is created

  void Play();
  void PlayOneShot(const SoundClipRef& c, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;
  void SetVolume(float v);

  void OnCreated() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  uint32_t Voice() const { return Slot(); }
  bool playing_ = false;
  double startedAt_ = 0;
};

}  // namespace ph
