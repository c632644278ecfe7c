#include "platform/audio/SoundPlayer.h"

#include "platform/render/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(SoundPlayer, Component, PH_FIELD(SoundPlayer, clip), PH_FIELD(SoundPlayer, volume, 1.0f),
                    PH_FIELD(SoundPlayer, loop, false), PH_FIELD(SoundPlayer, playOnAwake, false))

void SoundPlayer::OnCreated() {
  if (playOnAwake && enabled()) Play();
}

void SoundPlayer::Play() {
  if (!clip) {
    Stop();
    return;
  }
  world().sound().Play(Voice(), *clip, volume, loop);
  playing_ = true;
  startedAt_ = world().time.unscaledTime;
}

void SoundPlayer::PlayOneShot(const SoundClipRef& c, float volumeScale) {
  if (!c) return;
  world().sound().PlayOneShot(Voice(), *c, volume * volumeScale);
}

void SoundPlayer::Stop() {
  if (playing_) world().sound().Stop(Voice());
  playing_ = false;
}

bool SoundPlayer::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop || clip->length <= 0) return true;
  return world().time.unscaledTime - startedAt_ < clip->length;
}

void SoundPlayer::SetVolume(float v) {
  volume = v;
  if (playing_) world().sound().SetVolume(Voice(), v);
}

void SoundPlayer::OnDisabled() { Stop(); }
void SoundPlayer::OnDestroyed() { Stop(); }

}  // namespace ph
