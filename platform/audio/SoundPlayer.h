#pragma once

#include "platform/assets/SoundClip.h"
#include "platform/scene/Component.h"

namespace ph {

// A sound source on an object: one clip at a time, plus any number of one-shots on top. Sound runs on real
// time, so a time scale of 0 does not hold it. A player that is disabled, or on an inactive object, plays
// nothing (with a warning); disabling or destroying it stops its sounds.
class SoundPlayer : public Component {
  PH_COMPONENT_TYPE(SoundPlayer)
 public:
  SoundClipRef clip;
  float volume = 1;  // 0..1; a change reaches the sound that plays by the end of the frame
  bool loop = false;
  bool playOnAwake = false;  // play the clip whenever the player becomes enabled, at creation first

  // Plays `clip` from its start, replacing what this player's clip was playing. No clip (or a missing
  // one) stops it instead.
  void Play();
  // Plays `c` once at volume × volumeScale, on top of whatever plays here.
  void PlayOneShot(const SoundClipRef& c, float volumeScale = 1.0f);
  // Silences the clip and the one-shots of this player.
  void Stop();
  // The clip started by Play still sounds: until Stop, or until its length has passed unless it loops.
  bool isPlaying() const;
  void SetVolume(float v);

  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  uint32_t Voice() const { return Slot(); }
  bool CanSound() const;
  SoundClipRef played_;
  bool playedLoops_ = false;
  bool playing_ = false;   // Play reached the backend and no Stop since
  bool sounding_ = false;  // anything reached the backend since the last Stop
  float sentVolume_ = 1;
  double startedAt_ = 0;
};

}  // namespace ph
