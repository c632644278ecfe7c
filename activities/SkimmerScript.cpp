/*
 * Works the net through two chains of tweens, both started by a contact. While point has no child,
 * touching a listed object runs Catch, which ends with that object under point and in item. While
 * point holds one child and item is rubbish, touching the bucket runs Empty, which passes it on to
 * trash. Each chain takes the skimmer out of the player's hand at its start and gives it back in
 * its last step.
 */
#include "activities/SkimmerScript.h"

#include <algorithm>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(SkimmerScript, Behaviour, skimmerBack, itemToCatch, trash, point, trashSound, item)

namespace {
void SetMinScaling(float s) {
  if (ItemMover::instance) ItemMover::instance->minScaling = s;
}

void EnablePanning(World& world) {
  if (Camera* cam = Camera::Main(world))
    if (auto* cc = cam->sceneObject().GetComponent<CameraController>()) cc->SetEnabled(true);
}

void SetAnimation(SceneObject& o, bool on) {
  if (auto* a = o.GetComponent<AnimationPlayer>()) a->SetEnabled(on);
}

// A missing object or sprite counts as order 0, so callers can add 1 without a test.
int OrderOf(SceneObject* o) {
  auto* v = o ? o->GetComponent<SpriteView>() : nullptr;
  return v ? v->sortingOrder : 0;
}

void SetLayerAndOrder(SceneObject& o, const std::string& layer, int order) {
  for (const SpritePart& part : SpritePartsOf(o)) {
    *part.sortingLayerName = layer;
    *part.sortingOrder = order;
  }
}
}  // namespace

Interactable* SkimmerScript::skimmerItem() const {
  return skimmer() ? skimmer()->GetComponent<Interactable>() : nullptr;
}

void SkimmerScript::SetSkimmerDraggable(bool on) {
  if (Interactable* i = skimmerItem()) {
    i->SetEnabled(on);
    i->isAllowToDrag = on;
  }
}

void SkimmerScript::OnCollisionBegin(HitShape& other) {
  if (!point || !skimmer()) return;
  SceneObject& o = other.sceneObject();
  if (point->childCount() == 0) {
    bool catchable =
        std::any_of(itemToCatch.begin(), itemToCatch.end(), [&](const Ref<SceneObject>& c) { return c.get() == &o; });
    if (catchable) Catch(o);
  } else if (point->childCount() == 1 && item && item->tag == "trashObject" && o.name == "Bucket") {
    Empty(o);
  }
}

// Catching --------------------------------------------------------------------------------------------------

void SkimmerScript::Catch(SceneObject& caught) {
  // The drag has to end before the tweens start, or the pointer and the tweens would both set the
  // skimmer's position.
  if (skimmer()) ItemMover::LetGoOf(*skimmer());
  SetSkimmerDraggable(false);
  SetMinScaling(1);
  if (caught.tag == "butterfly") SetAnimation(caught, false);
  caught.SetRotation(Quat::Identity());
  float speed = GameManager::gameSpeed;
  Vec3 head = sceneObject().position();
  MotionTween::Scale(caught, 0.5f, speed);
  // The net or the catch may be gone by the time a tween completes, so the callbacks hold Refs and
  // test them before going on.
  Ref<SkimmerScript> self(this);
  Ref<SceneObject> c(&caught);
  MotionTween::Move(caught, {head.x, head.y + 0.25f, 0}, speed).OnComplete([self, c, speed] {
    if (!self || !c || !self->point || !self->skimmer()) return;
    // One above the back of the skimmer: if the back has order 7, the catch is drawn at 8, in
    // front of it.
    SetLayerAndOrder(*c, "Drag_Layer", OrderOf(self->skimmerBack.get()) + 1);
    SceneObject& s = *self->skimmer();
    Vec3 at = s.position();
    MotionTween::Move(s, {at.x, at.y + 0.1f, 0}, speed);
    // The move aims at where point was when it began, while the skimmer itself is rising. Zeroing
    // the local position after the parenting seats the catch exactly on point.
    MotionTween::Move(*c, self->point->position(), speed).OnComplete([self, c, speed] {
      if (!self || !c || !self->point || !self->skimmer()) return;
      SceneObject& s = *self->skimmer();
      Vec3 at = s.position();
      MotionTween::Move(s, {at.x, at.y - 0.1f, 0}, speed);
      c->SetParent(self->point.get(), true);
      c->SetLocalPosition({0, 0, 0});
      c->SetLocalRotation(Quat::Identity());
      self->item = c;
      EnablePanning(self->world());
      self->SetSkimmerDraggable(true);
      SetMinScaling(0.6f);
      if (c->tag == "butterfly") self->StartTask(self->ReleaseButterFly(c));
    });
  });
}

// Taking the butterfly off point brings the child count back to 0, so the net can catch again. The
// scale goes from the 0.5 set by Catch back to 1, and its animation resumes. It was not taken out
// of itemToCatch, so it can be caught a second time.
TimedTask SkimmerScript::ReleaseButterFly(Ref<SceneObject> butterfly) {
  co_await WaitSeconds(5);
  if (!butterfly) co_return;
  butterfly->SetActive(false);
  butterfly->SetParent(nullptr, true);
  butterfly->SetLocalScale({1, 1, 1});
  SetAnimation(*butterfly, true);
  butterfly->SetActive(true);
}

// Emptying --------------------------------------------------------------------------------------------------

void SkimmerScript::Empty(SceneObject& bucket) {
  ItemMover::LetGoOf(*skimmer());
  auto* net = sceneObject().GetComponent<HitShape>();
  // The rubbish stays under point until it is tipped out, so another contact with the bucket would
  // start a second emptying on top of this one. The shape comes back on in the last step.
  if (net) net->SetEnabled(false);
  SetSkimmerDraggable(false);
  SetMinScaling(1);
  float speed = GameManager::gameSpeed;
  Vec3 b = bucket.position();
  int backOrder = OrderOf(bucket.GetChild(0));
  Ref<SkimmerScript> self(this);
  Ref<SceneObject> s(skimmer());
  // With the bucket at (2, -3) the skimmer goes to (2.5, -1.5) and turns by 120 degrees; the
  // rubbish then moves to (2, -2.5) and sinks to (2, -3.15). Each step starts in the completion of
  // the one before, which keeps them in order.
  MotionTween::Move(*s, {b.x + 0.5f, b.y + 1.5f, 0}, speed).OnComplete([self, s, b, speed, backOrder] {
    if (!self || !s) return;
    MotionTween::Rotate(*s, {0, 0, 120}, speed).OnComplete([self, s, b, speed, backOrder] {
      if (!self || !s || !self->item) return;
      Ref<SceneObject> rubbish = self->item;
      MotionTween::Move(*rubbish, {b.x, b.y + 0.5f, 0}, speed).OnComplete([self, s, rubbish, b, speed, backOrder] {
        if (!self || !s || !rubbish) return;
        SetLayerAndOrder(*rubbish, "Default_Layer", backOrder + 1);
        MotionTween::Move(*rubbish, {b.x, b.y - 0.15f, 0}, speed).OnComplete([self, s, rubbish, speed] {
          if (!self || !s || !rubbish) return;
          if (SoundManager::instance && SoundManager::instance->effectSource)
            SoundManager::instance->effectSource->PlayOneShot(self->trashSound);
          // This leaves point empty, ready for the next catch. Removing the piece from itemToCatch
          // as well keeps the net from scooping it up again.
          rubbish->SetParent(self->trash.get(), true);
          rubbish->SetRotation(Quat::Identity());
          auto& list = self->itemToCatch;
          list.erase(std::remove_if(list.begin(), list.end(),
                                    [&](const Ref<SceneObject>& c) { return c.get() == rubbish.get(); }),
                     list.end());
          MotionTween::Rotate(*s, {0, 0, 0}, speed).OnComplete([self, s] {
            if (!self || !s) return;
            self->SetSkimmerDraggable(true);
            SetMinScaling(0.6f);
            if (Interactable* i = self->skimmerItem()) i->InteractedWith();
            // The drop above runs other code that could end this component, so self is tested
            // again before the net is switched on.
            if (!self) return;
            if (auto* net = self->sceneObject().GetComponent<HitShape>()) net->SetEnabled(true);
            EnablePanning(self->world());
          });
        });
      });
    });
  });
}

}  // namespace ph
