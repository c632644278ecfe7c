/*
 * Watches for a pointer press each frame and toggles a prop when the press lands on it. OnFrame
 * calls Tap, which tests the position, starts the sounds and goes to SwitchOn or SwitchOff by
 * isOn. Those two run each kind of change whose flag is set, so one switch can combine several.
 * rotateObject carries the spin from them back to OnFrame, which sets the speed again every frame
 * while it is true.
 */
#include "roomstate/TurnAnimationOnWithSwitch.h"

#include "core/SoundManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"

namespace ph {

PH_DEFINE_COMPONENT(TurnAnimationOnWithSwitch, Behaviour, arrayOfSprite, isSpriteBased, animObject, minY, maxY,
                    animationTime, isAnimationBased, toRewindAnimation, rotatingObject, speed, isRotatingAnimation,
                    ObjectsToTurnOn, isObjectBased, objectPS, isParticleSystemBased, tappingSound, objectSound, stop,
                    location, isOn, rotateObject)

void TurnAnimationOnWithSwitch::OnStarted() {
  // Both are registered component fields, so they are reset here whatever they held before: the
  // switch begins off and open to taps.
  isOn = false;
  stop = false;
  if (!sceneObject().GetComponent<HitShape>())
    LogError(sceneObject().Path() + ": TurnAnimationOnWithSwitch needs a HitShape of its own to be tapped");
}

// The tap comes first, so a switch-off clears rotateObject before the check below and the bodies
// it has just halted are not set spinning again in the same frame.
void TurnAnimationOnWithSwitch::OnFrame() {
  if (world().input.GetMouseButtonDown()) Tap();
  if (rotateObject)
    for (const auto& o : rotatingObject)
      if (o)
        if (auto* body = o->GetComponent<Body2D>()) body->SetAngularVelocity(speed);
}

void TurnAnimationOnWithSwitch::Tap() {
  Camera* cam = Camera::main();
  if (!cam) return;
  location = cam->ScreenToWorldPoint(world().input.mousePosition());
  location.z = 0;
  auto* shape = sceneObject().GetComponent<HitShape>();
  // The test uses the shape's bounds, not its outline, so a press in an empty corner of the bounds
  // counts too.
  if (stop || !shape || !shape->bounds().Contains2D(location.xy())) return;

  if (tappingSound && SoundManager::instance) SoundManager::instance->PlayEffect(tappingSound);
  // This runs before the toggle: when switching off, SwitchOff stops the sound again, and only the
  // sliding case restarts it for the way back.
  if (objectSound) {
    if (!toRewindAnimation) objectSound->Stop();
    objectSound->Play();
  }
  if (isOn)
    SwitchOff();
  else
    SwitchOn();
}

// A picture that is not there leaves the one shown.
void TurnAnimationOnWithSwitch::ShowPicture(size_t index) {
  if (index >= arrayOfSprite.size() || !arrayOfSprite[index]) return;
  if (auto* view = sceneObject().GetComponent<SpriteView>()) view->sprite = arrayOfSprite[index];
}

void TurnAnimationOnWithSwitch::SwitchOff() {
  if (objectSound) objectSound->Stop();
  if (isSpriteBased) ShowPicture(1);
  if (isAnimationBased && animObject) {
    if (toRewindAnimation) {
      // A slide still under way is paused first, or two tweens would pull the object towards minY
      // and maxY at once. The new one starts from wherever the object is.
      MotionTween::PauseAll(*animObject);
      Log("here");
      if (objectSound) objectSound->Play();
      Ref<SoundPlayer> sound = objectSound;
      // The length is fixed at the tap: animationTime 60 in a frame of 1/60 s gives 1 s. The
      // callback holds its own Ref to the sound and not this component.
      MotionTween::Move(*animObject, {animObject->position().x, minY, 0}, animationTime * world().time.deltaTime)
          .OnComplete([sound] {
            if (sound) sound->Stop();
          });
    } else if (auto* anim = animObject->GetComponent<AnimationPlayer>()) {
      anim->SetEnabled(false);
    }
  }
  if (isRotatingAnimation) {
    // Both steps are needed: clearing the flag keeps OnFrame from setting the speed again, and the
    // zero halts the spin the bodies already have.
    rotateObject = false;
    for (const auto& o : rotatingObject)
      if (o)
        if (auto* body = o->GetComponent<Body2D>()) body->SetAngularVelocity(0);
  }
  if (isObjectBased)
    for (const auto& o : ObjectsToTurnOn)
      if (o) o->SetActive(false);
  if (isParticleSystemBased && objectPS) objectPS->Stop();
  isOn = false;
}

void TurnAnimationOnWithSwitch::SwitchOn() {
  if (isSpriteBased) ShowPicture(0);
  if (isAnimationBased && animObject) {
    if (toRewindAnimation) {
      MotionTween::PauseAll(*animObject);
      Ref<SoundPlayer> sound = objectSound;
      MotionTween::Move(*animObject, {animObject->position().x, maxY, 0}, animationTime * world().time.deltaTime)
          .OnComplete([sound] {
            Log("here 1");
            if (sound) sound->Stop();
          });
    } else if (auto* anim = animObject->GetComponent<AnimationPlayer>()) {
      anim->SetEnabled(true);
    }
  }
  if (isRotatingAnimation) {
    for (const auto& o : rotatingObject)
      if (o)
        if (auto* body = o->GetComponent<Body2D>()) body->AddTorqueImpulse(360);
    // Tap runs ahead of OnFrame's check, so the bodies are given their speed in this same frame,
    // straight after the impulse.
    rotateObject = true;
  }
  if (isObjectBased)
    for (const auto& o : ObjectsToTurnOn)
      if (o) o->SetActive(true);
  if (isParticleSystemBased && objectPS) objectPS->Play();
  isOn = true;
}

}  // namespace ph
