/*
 * Holds the handlers for a room's animated objects: curtains, a bird, a flush and a rabbit. They
 * are published by name through PH_DEFINE_METHODS, and most act at once on this object's own
 * components. The flush and the two rabbit pauses start timed tasks that finish the work later,
 * looking the components up again after the wait.
 */
#include "progress/AnimationScript.h"

#include "core/SoundManager.h"
#include "flow/DoorScript.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "progress/GameManager.h"
#include "roomstate/StateChangerObject.h"

namespace ph {

PH_DEFINE_COMPONENT(AnimationScript, Behaviour, windowDoor, birdSound, flushSound, idleDelay, downDelay)
PH_DEFINE_METHODS(AnimationScript, PH_METHOD(AnimationScript, OnCurtainOpen),
                  PH_METHOD(AnimationScript, OnCurtainClose), PH_METHOD(AnimationScript, birdOnEnter),
                  PH_METHOD(AnimationScript, birdOnExit), PH_METHOD(AnimationScript, onEnterAnimation),
                  PH_METHOD(AnimationScript, playFlushSound), PH_METHOD(AnimationScript, IsRabbitUp),
                  PH_METHOD(AnimationScript, DownAnimationDelay), PH_METHOD(AnimationScript, AnimationComplete),
                  PH_METHOD(AnimationScript, TurnRabbitRight), PH_METHOD(AnimationScript, TurnRabbitLeft),
                  PH_METHOD(AnimationScript, OnCharacterSitting))

namespace {
// Back to the first pose, then `state` from its start.
void Replay(SceneObject& o, const char* state) {
  if (auto* player = o.GetComponent<AnimationPlayer>()) {
    player->Rebind();
    player->Play(state);
  }
}

// The turn is multiplied on the right, so it goes about the object's own vertical axis and adds to
// the rotation it already has.
void TurnAboutVertical(SceneObject& o, float degrees) {
  o.SetLocalRotation(o.localRotation() * Quat::Euler({0, degrees, 0}));
}
}  // namespace

void AnimationScript::OnCurtainOpen() { SetDoorsUsable(windowDoor, true); }

void AnimationScript::OnCurtainClose() { SetDoorsUsable(windowDoor, false); }

void AnimationScript::birdOnEnter() {
  if (!birdSound) return;
  // The bird is louder through an open window: 0.8 against 0.3. The volume is chosen when the
  // sound starts and does not follow a window moved later.
  birdSound->volume = GameManager::windowOpened ? 0.8f : 0.3f;
  birdSound->Play();
}

void AnimationScript::birdOnExit() {
  if (birdSound) birdSound->Stop();
}

// Blocks state changes while the animation runs. FlushDone switches the changer on again, so an
// object using this relies on playFlushSound being called too.
void AnimationScript::onEnterAnimation() {
  if (auto* changer = sceneObject().GetComponent<StateChangerObject>()) changer->SetEnabled(false);
}

void AnimationScript::playFlushSound() {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(flushSound);
  StartTask(FlushDone());
}

TimedTask AnimationScript::FlushDone() {
  // The changer stays as it is for four seconds after the sound starts, then the object can be
  // used again from its first pose.
  co_await WaitSeconds(4);
  if (auto* changer = sceneObject().GetComponent<StateChangerObject>()) changer->SetEnabled(true);
  if (auto* player = sceneObject().GetComponent<AnimationPlayer>()) player->Rebind();
}

// First half of the rabbit's cycle: idle from the start, then down after idleDelay seconds.
// DownAnimationDelay is the other half, which keeps it down for downDelay seconds before it comes
// up.
void AnimationScript::IsRabbitUp() {
  Replay(sceneObject(), "RabbitIdleAnimation");
  StartTask(RabbitIdle());
}

TimedTask AnimationScript::RabbitIdle() {
  co_await WaitSeconds(idleDelay);
  if (auto* player = sceneObject().GetComponent<AnimationPlayer>()) player->Play("RabbitDownAnimation");
}

void AnimationScript::DownAnimationDelay() { StartTask(RabbitHidden()); }

TimedTask AnimationScript::RabbitHidden() {
  co_await WaitSeconds(downDelay);
  Replay(sceneObject(), "RabbitUpAnimation");
}

void AnimationScript::AnimationComplete() { GameManager::animationComplete = true; }

// Half turns from the present rotation, so a right and a left turn cancel out, and so do two of
// the same kind.
void AnimationScript::TurnRabbitRight() { TurnAboutVertical(sceneObject(), 180); }

void AnimationScript::TurnRabbitLeft() { TurnAboutVertical(sceneObject(), -180); }

void AnimationScript::OnCharacterSitting() {
  if (auto* player = sceneObject().GetComponent<AnimationPlayer>()) player->Play("CharacterBlinkingAnimation");
}

}  // namespace ph
