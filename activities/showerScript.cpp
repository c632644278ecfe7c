/*
 * Turns taps on two knobs and a lever into streams, sound and a rising water level. Knob taps
 * start a tween and change state only when it ends, with `stop` blocking taps meanwhile; the lever
 * acts at once. Water needs the lever and at least one knob, so KnobOpened and TouchLever each
 * start the sound and FillTub when the second of the two conditions is met. isSoundPlaying marks
 * that this has happened and keeps a second FillTub from starting.
 */
#include "activities/showerScript.h"

#include "core/PointerTap.h"
#include "core/SoundManager.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(showerScript, Behaviour, hotKnob, coldKnob, showerLever, tubCollider, tubWater, maxWaterSizeY,
                    knobSound, leverSound, showerSound, showerHotPS, showerColdPS, bubblePS, stop, location,
                    hotKnobOpen, coldKnobOpen, showerLeverOpen, isSoundPlaying, amount, tubFilled, showerOn)

const showerScript::Knob showerScript::kHot{&showerScript::hotKnob, &showerScript::hotKnobOpen,
                                            &showerScript::showerHotPS, &showerScript::coldKnobOpen};
// Pointers to members let one set of knob methods serve both knobs: with kCold, `this->*k.open` is
// coldKnobOpen and `this->*k.otherOpen` is hotKnobOpen.
const showerScript::Knob showerScript::kCold{&showerScript::coldKnob, &showerScript::coldKnobOpen,
                                             &showerScript::showerColdPS, &showerScript::hotKnobOpen};

namespace {
void PlayEffect(const SoundClipRef& clip) {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(clip);
}
}  // namespace

void showerScript::OnStarted() {
  stop = hotKnobOpen = coldKnobOpen = showerLeverOpen = isSoundPlaying = tubFilled = showerOn = false;
  amount = 0;
  // A new visit starts with no soap in the tub, however the last one was left.
  GameManager::soapPut = false;
}

void showerScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTouchBegin();
  if (tubFilled && showerOn && GameManager::soapPut && bubblePS) bubblePS->Play();
}

void showerScript::OnTouchBegin() {
  location = PointerInWorld(world());
  if (stop) return;
  TouchKnob(kHot);
  TouchKnob(kCold);
  if (TapHits(showerLever.get(), location)) TouchLever();
}

void showerScript::TouchKnob(const Knob& k) {
  Ref<SceneObject>& knob = this->*k.knob;
  if (!TapHits(knob.get(), location)) return;
  PlayEffect(knobSound);
  stop = true;
  Ref<showerScript> self(this);
  if (!(this->*k.open)) {
    // The callback may hold k by reference because kHot and kCold are static and outlive the
    // tween.
    MotionTween::RotateAdd(*knob, 360, {0, 0, 1}, GameManager::gameSpeed).OnComplete([self, &k] {
      if (self) self->KnobOpened(k);
    });
  } else {
    PlayEffect(knobSound);
    MotionTween::RotateAdd(*knob, -360, {0, 0, 1}, GameManager::gameSpeed).OnComplete([self, &k] {
      if (self) self->KnobClosed(k);
    });
  }
}

void showerScript::KnobOpened(const Knob& k) {
  this->*k.open = true;
  if (showerLeverOpen) {
    if (ParticleEffect* stream = (this->*k.stream).get()) stream->Play();
    showerOn = true;
    // The first knob starts the sound at 0.5 and the filling; the second finds isSoundPlaying set
    // and, apart from its stream, only raises the volume to 1.
    if (!isSoundPlaying) {
      if (showerSound) {
        showerSound->SetVolume(0.5f);
        showerSound->Play();
      }
      isSoundPlaying = true;
      StartTask(FillTub());
    } else if (showerSound) {
      showerSound->SetVolume(1.0f);
    }
  }
  stop = false;
}

void showerScript::KnobClosed(const Knob& k) {
  this->*k.open = false;
  if (ParticleEffect* stream = (this->*k.stream).get()) stream->Stop();
  showerOn = false;
  if (this->*k.otherOpen) {
    if (showerSound) showerSound->SetVolume(0.5f);
  } else {
    if (showerSound) showerSound->Stop();
    // Stopping the task keeps `amount`, so the next FillTub goes on from the level reached.
    StopAllTasks();
    isSoundPlaying = false;
  }
  stop = false;
}

void showerScript::TouchLever() {
  PlayEffect(leverSound);
  stop = true;
  SpriteView* look = showerLever->GetComponent<SpriteView>();
  // Closing the lever leaves the knob flags alone, so opening it again restarts the streams of the
  // knobs still open.
  if (showerLeverOpen) {
    if (look) look->flipX = false;
    if (showerHotPS) showerHotPS->Stop();
    if (showerColdPS) showerColdPS->Stop();
    if (showerSound) showerSound->Stop();
    showerOn = false;
    StopAllTasks();
    stop = showerLeverOpen = isSoundPlaying = false;
    return;
  }
  if (look) look->flipX = true;
  if (hotKnobOpen && showerHotPS) showerHotPS->Play();
  if (coldKnobOpen && showerColdPS) showerColdPS->Play();
  if (hotKnobOpen || coldKnobOpen) {
    if (showerSound) {
      showerSound->SetVolume(hotKnobOpen && coldKnobOpen ? 1.0f : 0.5f);
      showerSound->Play();
    }
    showerOn = isSoundPlaying = true;
    StartTask(FillTub());
  }
  stop = false;
  showerLeverOpen = true;
}

void showerScript::SetWaterHeight(float y) {
  if (!tubWater) return;
  if (SpriteView* water = tubWater->GetComponent<SpriteView>()) water->size = {water->size.x, y};
}

// The first step waits 1 s, later ones 0.1 s. With maxWaterSizeY at 0.5 about 50 steps are needed,
// so 1 + 49 x 0.1 = 5.9 s.
TimedTask showerScript::FillTub() {
  for (;;) {
    if (amount == 0) {
      co_await WaitSeconds(1);
    } else if (amount < maxWaterSizeY) {
      co_await WaitSeconds(0.1);
    } else {
      // The last step may pass the maximum by less than 0.01, so the height is set exactly. A
      // later call with a full tub ends here without a wait.
      SetWaterHeight(maxWaterSizeY);
      if (tubCollider)
        if (HitShape* shape = tubCollider->GetComponent<HitShape>()) shape->SetEnabled(true);
      tubFilled = true;
      co_return;
    }
    amount += 0.01f;
    SetWaterHeight(amount);
  }
}

}  // namespace ph
