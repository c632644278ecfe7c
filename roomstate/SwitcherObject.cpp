/*
 * Turns a prop on and off at each tap, with its sounds and its effects or shown objects, and
 * silences the background music if asked. OnPointerDown picks the on or off branch from touchCount
 * and flips it as its last step; a one-shot effect returns before the flip and leaves the rest to
 * TurnOffSoundAfterTime. Switches can share one music player, so each keeps its own holdsMusic_
 * and remembered volume, and looks at the other switches before storing or giving back that
 * volume.
 */
#include "roomstate/SwitcherObject.h"

#include "core/CameraController.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(SwitcherObject, Behaviour, isParticleSystemBased, arrayOfToTurnOn, arrayOfParticleSystems,
                    isParticleLoopBased, tappingSound, loopingSound, audioSourceObject, turnOffBGMusic, tmp, touchCount)

void SwitcherObject::OnStarted() {
  // A sound player already on the object keeps its own settings; one added here is made to loop,
  // so that loopingSound goes on until it is stopped.
  audioSourceObject = sceneObject().GetComponent<SoundPlayer>();
  if (!audioSourceObject) {
    auto* player = sceneObject().AddComponent<SoundPlayer>();
    player->playOnAwake = false;
    player->loop = true;
    player->SetVolume(1);
    audioSourceObject = player;
  }
  if (auto* shape = sceneObject().GetComponent<HitShape>()) {
    shape->isTrigger = true;
    shape->MarkShapeChanged();
  }
}

void SwitcherObject::OnPointerDown() {
  if (!IsActiveAndEnabled()) return;
  CameraController::stop = true;
  SoundPlayer* player = audioSourceObject.get();
  if (touchCount) {
    if (player) {
      if (tappingSound) player->PlayOneShot(tappingSound);
      if (loopingSound) {
        player->clip = loopingSound;
        player->Play();
      }
    }
    if (turnOffBGMusic) SilenceMusic();
    if (isParticleSystemBased) {
      for (const auto& effect : arrayOfParticleSystems)
        if (effect) effect->Play();
      if (!isParticleLoopBased) {
        // A one-shot: its sound ends with the first effect (at once without one), and the switch stays off.
        float duration =
            !arrayOfParticleSystems.empty() && arrayOfParticleSystems[0] ? arrayOfParticleSystems[0]->duration : 0.0f;
        // A new tap cancels the timer of the one before. For a 2 s effect tapped at 0 s and 1.5 s,
        // the old timer would otherwise cut the new sound at 2 s instead of 3.5 s.
        StopAllTasks();
        StartTask(TurnOffSoundAfterTime(duration));
        return;
      }
    } else {
      for (const auto& o : arrayOfToTurnOn)
        if (o) o->SetActive(true);
    }
  } else {
    if (player) {
      player->Stop();
      player->clip = nullptr;
    }
    if (turnOffBGMusic) GiveMusicBack();
    if (isParticleSystemBased) {
      for (const auto& effect : arrayOfParticleSystems)
        if (effect) effect->Stop();
    } else {
      for (const auto& o : arrayOfToTurnOn)
        if (o) o->SetActive(false);
    }
  }
  touchCount = !touchCount;
}

void SwitcherObject::OnPointerUp() { CameraController::stop = false; }

TimedTask SwitcherObject::TurnOffSoundAfterTime(float timer) {
  co_await WaitSeconds(timer);
  if (audioSourceObject) {
    audioSourceObject->Stop();
    audioSourceObject->clip = nullptr;
  }
  // A one-shot never switches off, so the music comes back when its sound ends.
  GiveMusicBack();
}

// Background music --------------------------------------------------------------------------------------------

SoundPlayer* SwitcherObject::BackgroundMusic() {
  SceneObject* o = world().Find("BGMusic", true);
  SoundPlayer* music = o ? o->GetComponent<SoundPlayer>() : nullptr;
  if (!music && !warnedNoMusic_) {
    warnedNoMusic_ = true;
    LogWarning(sceneObject().Path() + ": no \"BGMusic\" with a SoundPlayer to silence");
  }
  return music;
}

SwitcherObject* SwitcherObject::OtherHolderOfMusic(SoundPlayer* music) {
  for (SwitcherObject* s : world().FindObjectsOfType<SwitcherObject>(true))
    if (s != this && s->holdsMusic_ && s->BackgroundMusic() == music) return s;
  return nullptr;
}

void SwitcherObject::SilenceMusic() {
  SoundPlayer* music = BackgroundMusic();
  if (!music || holdsMusic_) return;  // tapped again while it holds the music: what it remembered stays
  // Silenced already by another switch: its remembered volume is the one to give back, never the 0.
  SwitcherObject* other = OtherHolderOfMusic(music);
  // Say the volume is 0.6: the first switch stores 0.6 and sets 0, and a second copies 0.6 from
  // the first. Whichever lets go first leaves the volume at 0, and the other sets 0.6 again.
  tmp = other ? other->tmp : music->volume;
  holdsMusic_ = true;
  music->SetVolume(0);
}

// Does nothing unless this switch holds the music, so the timer can call it without asking whether
// turnOffBGMusic was set.
void SwitcherObject::GiveMusicBack() {
  if (!holdsMusic_) return;
  holdsMusic_ = false;
  SoundPlayer* music = BackgroundMusic();
  if (music && !OtherHolderOfMusic(music)) music->SetVolume(tmp);
}

}  // namespace ph
