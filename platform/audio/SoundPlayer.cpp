/*
 * Turns a component's clip and volume settings into calls on the world's sound backend and
 * remembers what was sent. Play records the clip, loop flag, volume and start time, from which
 * isPlaying estimates the end without asking the backend. OnFrame forwards direct writes to
 * `volume`, and OnDisabled goes through Stop.
 */
#include "platform/audio/SoundPlayer.h"

#include "platform/audio/SoundOutput.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(SoundPlayer, Component, clip, volume, loop, playOnAwake)

bool SoundPlayer::CanSound() const {
  if (enabled() && sceneObject().activeInHierarchy()) return true;
  LogWarning(sceneObject().Path() + ": a disabled SoundPlayer cannot play");
  return false;
}

void SoundPlayer::OnEnabled() {
  if (playOnAwake) Play();
}

void SoundPlayer::Play() {
  if (!CanSound()) return;
  if (!clip || clip->missing) {
    Stop();
    return;
  }
  SoundOutput::Of(world()).backend().Play(Voice(), *clip, volume, loop);
  played_ = clip;
  playedLoops_ = loop;
  playing_ = sounding_ = true;
  sentVolume_ = volume;
  startedAt_ = world().time.unscaledTime;
}

void SoundPlayer::PlayOneShot(const SoundClipRef& c, float volumeScale) {
  // CanSound comes last, so an absent clip returns without the disabled-player warning.
  if (!c || c->missing || !CanSound()) return;
  SoundOutput::Of(world()).backend().PlayOneShot(Voice(), *c, volume * volumeScale);
  sounding_ = true;
}

void SoundPlayer::Stop() {
  // One-shots set sounding_ but not playing_, so they are silenced here even when no clip was
  // started.
  if (sounding_) SoundOutput::Of(world()).backend().Stop(Voice());
  playing_ = sounding_ = false;
  played_ = nullptr;
}

bool SoundPlayer::isPlaying() const {
  if (!playing_ || !played_) return false;
  // A length of 0 is unknown, so such a clip counts as playing until Stop.
  if (playedLoops_ || played_->length <= 0) return true;
  return world().time.unscaledTime - startedAt_ < played_->length;
}

void SoundPlayer::SetVolume(float v) {
  volume = v;
  if (playing_) SoundOutput::Of(world()).backend().SetVolume(Voice(), v);
  sentVolume_ = v;
}

void SoundPlayer::OnFrame() {
  if (playing_ && volume != sentVolume_) SetVolume(volume);
}

void SoundPlayer::OnDisabled() { Stop(); }

}  // namespace ph
