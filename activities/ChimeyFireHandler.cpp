/*
 * Lights a fire in a chain of steps: the collision callback claims the lighter and locks the log,
 * Light moves the lighter to the logs, the end of that move switches on flame, sounds and fire,
 * and Halt puts the lighter out, lowers it and hands it back. Each step starts from the end of the
 * one before. The delayed steps test their Ref handles again, because either object may be gone by
 * then.
 */
#include "activities/ChimeyFireHandler.h"

#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(ChimeyFireHandler, Behaviour, chimneyFire, logPlacingObject, lighterSound, fireSound)

namespace {
// Where the lighter's tip reaches the logs, from the point where it is held.
constexpr Vec2 kLighterFromHold{0.5f, -1.8f};
constexpr float kSettleDrop = 0.25f;
}  // namespace

// The log is found by position in the hierarchy alone: child 0 of logPlacingObject is the point,
// and child 0 of that point is the log. Other children are not looked at.
SceneObject* ChimeyFireHandler::LogOnPoint() const {
  SceneObject* point = logPlacingObject ? logPlacingObject->GetChild(0) : nullptr;
  return point ? point->GetChild(0) : nullptr;
}

void ChimeyFireHandler::OnCollisionBegin(HitShape& other) {
  SceneObject& lighter = other.sceneObject();
  if (lighter.name != "lighter") return;
  if (lit_) return;
  // With no log to light, the lighter stays in the hand.
  if (logPlacingObject && !LogOnPoint()) return;
  // Set after the log check, so a lighter brought before there is a log does not use up the one
  // lighting.
  lit_ = true;
  Log(lighter.name);
  ItemMover::selectedItem = nullptr;
  // The shape stays off during the tweens that follow; the last step of Halt enables the lighter's
  // shape again.
  other.SetEnabled(false);
  if (SceneObject* log = LogOnPoint())
    if (auto* wood = log->GetComponent<Interactable>()) {
      wood->SetEnabled(false);
      wood->isAllowToDrag = false;
    }
  Light(&lighter);
}

void ChimeyFireHandler::Light(Ref<SceneObject> lighter) {
  // Out of the hand and out of whatever drop it was making.
  MotionTween::KillAll(*lighter);
  lighter->SetParent(nullptr, true);
  SceneObject* hold = sceneObject().GetChild(0);
  // kLighterFromHold is added to this point: a hold at (2, 1) sends the lighter to (2.5, -0.8),
  // with z set to 0. Without a child 0 the fireplace's own position is used.
  Vec3 from = hold ? hold->position() : sceneObject().position();
  Ref<ChimeyFireHandler> self(this);
  MotionTween::Move(*lighter, {from.x + kLighterFromHold.x, from.y + kLighterFromHold.y, 0}, GameManager::gameSpeed)
      .OnComplete([self, lighter] {
        if (!self || !lighter) return;
        lighter->SetActive(true);
        if (SceneObject* flame = lighter->GetChild(0)) flame->SetActive(true);
        if (SoundManager::instance) SoundManager::instance->PlayEffect(self->lighterSound);
        if (self->chimneyFire) self->chimneyFire->SetActive(true);
        if (self->fireSound) self->fireSound->Play();
        // This is the Interactable on the point itself. The log's own one was only disabled, at
        // the collision.
        if (SceneObject* point = self->logPlacingObject ? self->logPlacingObject->GetChild(0) : nullptr)
          if (auto* held = point->GetComponent<Interactable>()) self->world().Destroy(held);
        self->StartTask(self->Halt(lighter));
      });
}

// The flame burns for one second, then the lighter turns upright and, once that is done, sinks by
// kSettleDrop. Only after the drop does it count as used and collide again.
TimedTask ChimeyFireHandler::Halt(Ref<SceneObject> lighter) {
  co_await WaitSeconds(1);
  if (!lighter) co_return;
  if (SceneObject* flame = lighter->GetChild(0)) flame->SetActive(false);
  Ref<ChimeyFireHandler> self(this);
  MotionTween::Rotate(*lighter, {0, 0, 0}, GameManager::gameSpeed).OnComplete([self, lighter] {
    if (!self || !lighter) return;
    SetSortingLayer(*lighter, "Drag_Layer");
    Vec3 at = lighter->position();
    MotionTween::Move(*lighter, {at.x, at.y - kSettleDrop, 0}, GameManager::gameSpeed).OnComplete([self, lighter] {
      if (!self || !lighter) return;
      if (auto* item = lighter->GetComponent<Interactable>()) item->InteractedWith();
      // InteractedWith runs other code between the two checks, so both handles are tested again
      // before they are used.
      if (!self || !lighter) return;
      if (auto* own = self->sceneObject().GetComponent<HitShape>()) own->SetEnabled(false);
      if (auto* body = self->sceneObject().GetComponent<Body2D>()) self->world().Destroy(body);
      if (auto* shape = lighter->GetComponent<HitShape>()) shape->SetEnabled(true);
    });
  });
}

}  // namespace ph
