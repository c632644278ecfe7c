/*
 * Runs the soap pour as a chain of tweens and waits that starts with one collision. The callback
 * takes the bottle from the player, moves and tilts it, then PutSoap times the pour, turns the
 * bottle back, lowers it and releases it. Each stage starts from the end of the one before, and
 * soapPut is set only at the very end.
 */
#include "activities/TubHandler.h"

#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/SpriteParts.h"
#include "platform/core/Log.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Fields.h"
#include "platform/tween/MotionTween.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(TubHandler, Behaviour)

namespace {
void SetShapeEnabled(SceneObject& o, bool on) {
  if (HitShape* shape = o.GetComponent<HitShape>()) shape->SetEnabled(on);
}

void PlayOrStopPours(SceneObject& bottle, bool play) {
  for (ParticleEffect* e : bottle.GetComponentsInChildren<ParticleEffect>(true)) play ? e->Play() : e->Stop();
}
}  // namespace

void TubHandler::OnCollisionBegin(HitShape& other) {
  SceneObject& bottle = other.sceneObject();
  if (bottle.name != "bubbleBottle") return;
  Log(bottle.name);
  ItemMover::selectedItem = nullptr;
  // With its shape off, the bottle can't start a second pour while this one runs.
  other.SetEnabled(false);
  Ref<TubHandler> self(this);
  Ref<SceneObject> b(&bottle);
  SceneObject* pourPoint = sceneObject().GetChild(0);
  Vec3 to = pourPoint ? pourPoint->position() : sceneObject().position();
  MotionTween::Move(bottle, to, GameManager::gameSpeed).OnComplete([self, b] {
    if (!self || !b) return;
    MotionTween::Rotate(*b, {0, 0, 60}, GameManager::gameSpeed).OnComplete([self, b] {
      if (!self || !b) return;
      PlayOrStopPours(*b, true);
      self->StartTask(self->PutSoap(b));
    });
  });
}

// A bottle that is gone after a wait ends the task, and soapPut stays as it was. With gameSpeed at
// 0.5 the whole sequence takes four tweens of 0.5 s plus two waits of 1 s, so 4 s.
TimedTask TubHandler::PutSoap(Ref<SceneObject> bottle) {
  co_await WaitSeconds(1);
  if (!bottle) co_return;
  PlayOrStopPours(*bottle, false);
  co_await WaitSeconds(1);
  if (!bottle) co_return;
  Ref<TubHandler> self(this);
  MotionTween::Rotate(*bottle, {0, 0, 0}, GameManager::gameSpeed).OnComplete([self, bottle] {
    if (!self || !bottle) return;
    SetSortingLayer(*bottle, "Drag_Layer");
    Vec3 p = bottle->position();
    MotionTween::Move(*bottle, {p.x, p.y - 3, 0}, GameManager::gameSpeed).OnComplete([self, bottle] {
      if (!self || !bottle) return;
      bottle->SetParent(nullptr);
      SetShapeEnabled(*bottle, true);
      SetShapeEnabled(self->sceneObject(), false);
      if (Interactable* item = bottle->GetComponent<Interactable>()) item->InteractedWith();
      // showerScript::OnFrame tests this flag before it plays the bubbles.
      GameManager::soapPut = true;
    });
  });
}

}  // namespace ph
