/*
 * Handles a garment that is dropped on a wearer, into an area or on the floor, and returns it to
 * its rack when it is not kept. InteractedWith goes through the shapes near the drop and then
 * those below it, and ends with BackToTheRack, TakeArea or ResetMe. BackToTheRack depends on the
 * position, parent and sibling index that OnStarted records. The look methods swap between folded
 * and unfolded sprites and then refit the hit box to the new picture.
 */
#include "characters/ClothAttacherObjects.h"

#include <limits>

#include "characters/CharacterManager.h"
#include "core/DropWalk.h"
#include "core/PlacingObjectData.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"

namespace ph {

PH_DEFINE_COMPONENT(ClothAttacherObjects, Interactable, arrayOfFoldedTextures, arrayOfUnfoldedTextures,
                    currentIndexHolding, targetObjectTag, mySpriteRenderer, currentDressSprite, currentPantSprite,
                    previousPosition, parentObject, childNum)
PH_DEFINE_METHODS(ClothAttacherObjects, PH_METHOD(ClothAttacherObjects, DressSprite),
                  PH_METHOD(ClothAttacherObjects, resetPantSprite), PH_METHOD(ClothAttacherObjects, GoToGround))

namespace {
constexpr float kPointMove = 0.25f;
constexpr float kFall = 0.5f;

void PlayState(SceneObject* o, const AnimationClipRef& clip) {
  if (!o || !clip) return;
  if (auto* anim = o->GetComponent<AnimationPlayer>()) anim->Play(clip->name);
}
}  // namespace

void ClothAttacherObjects::OnStarted() {
  Interactable::OnStarted();
  SceneObject& o = sceneObject();
  // These three values are the garment's place on the rack. They have to be read before the first
  // drop, which may change the parent.
  previousPosition = o.position();
  parentObject = o.parent();
  childNum = o.GetSiblingIndex();
  mySpriteRenderer = o.GetComponent<SpriteView>();
}

// Looks ---------------------------------------------------------------------------------------------------------

void ClothAttacherObjects::Show(const SpriteRef& look) {
  if (mySpriteRenderer) mySpriteRenderer->sprite = look;
}

// Replaces the box with one that matches the current sprite, carrying over isTrigger. A sprite
// rectangle from (-1, -0.5) to (1, 1.5) gives size (2, 2) and offset (0, 0.5). Without a box or a
// sprite renderer nothing changes.
void ClothAttacherObjects::FitBoxToSprite() {
  SceneObject& o = sceneObject();
  HitShape* old = nullptr;
  for (HitShape* s : o.GetComponents<HitShape>())
    if (s->shape == ShapeKind::Box) old = s;
  if (!old || !mySpriteRenderer) return;
  Vec2 min, max;
  mySpriteRenderer->LocalRect(min, max);
  auto* fitted = o.AddComponent<HitShape>();
  fitted->isTrigger = old->isTrigger;
  fitted->size = max - min;
  fitted->offset = (min + max) * 0.5f;
  // The old box goes last, because its isTrigger is read for the new one.
  world().Destroy(old);
}

void ClothAttacherObjects::DressSprite() {
  if (currentIndexHolding < 0 || currentIndexHolding >= static_cast<int>(arrayOfFoldedTextures.size())) {
    LogWarning(sceneObject().Path() + ": ClothAttacherObjects.arrayOfFoldedTextures has no entry " +
               std::to_string(currentIndexHolding));
    return;
  }
  Show(arrayOfFoldedTextures[static_cast<size_t>(currentIndexHolding)]);
  FitBoxToSprite();
}

// A set currentDressSprite takes precedence. Otherwise the wearer's sprite is looked up by name in
// the folded list and the unfolded sprite at the same index is shown: a match at 2 shows
// arrayOfUnfoldedTextures[2]. With no match, or a shorter unfolded list, the look stays, but the
// box is still refitted.
void ClothAttacherObjects::resetDressSprite(SpriteView* startDress) {
  if (currentDressSprite) {
    Show(currentDressSprite);
  } else if (startDress && startDress->sprite) {
    for (size_t i = 0; i < arrayOfFoldedTextures.size(); ++i) {
      Log(std::to_string(i));
      if (!arrayOfFoldedTextures[i] || arrayOfFoldedTextures[i]->name != startDress->sprite->name) continue;
      if (i < arrayOfUnfoldedTextures.size()) Show(arrayOfUnfoldedTextures[i]);
      break;
    }
  }
  FitBoxToSprite();
}

void ClothAttacherObjects::resetPantSprite() {
  if (currentPantSprite) Show(currentPantSprite);
  FitBoxToSprite();
}

void ClothAttacherObjects::GoToGround() {
  SceneObject& o = sceneObject();
  SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  // Nearness is measured between object positions, not to the edge of the floor, and a tie keeps
  // the one found first.
  for (SceneObject* g : world().FindAllWithTag("Ground")) {
    float d = Vec3::Distance(g->position(), o.position());
    if (d < best) {
      best = d;
      nearest = g;
    }
  }
  if (!nearest) return;
  Ref<ClothAttacherObjects> self(this);
  // Sorting waits for the end of the fall, since the height it should be judged by is not reached
  // before then. The garment may be gone by that time, so self is tested.
  MotionTween::MoveY(o, nearest->position().y, kFall).OnComplete([self] {
    if (self) self->ChangeMySortingOrderAccordingToWorld();
  });
}

// Landing -------------------------------------------------------------------------------------------------------

void ClothAttacherObjects::BackToTheRack(bool scaleBeforeParent) {
  SceneObject& o = sceneObject();
  o.SetPosition(previousPosition);
  // The flag decides which parent the scale of 1 is set under: the one the garment is leaving, or,
  // when false, the rack, where the local scale then ends at exactly 1.
  if (scaleBeforeParent) o.SetLocalScale({1, 1, 1});
  o.SetParent(parentObject.get(), true);
  if (!scaleBeforeParent) o.SetLocalScale({1, 1, 1});
  // A sibling index has meaning only under its own parent, so this follows SetParent.
  o.SetSiblingIndex(childNum);
}

bool ClothAttacherObjects::TakeArea(PlacingObjectData& area, SceneObject* point, bool foundBelow) {
  SceneObject& o = sceneObject();
  if (!point) {
    o.SetParent(&area.sceneObject(), true);
    o.SetLocalScale(originalScale);
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
    if (foundBelow) MotionTween::Move(o, {o.position().x, area.sceneObject().position().y, 0}, kFall);
    return true;
  }
  // The placing sound belongs to a direct drop; a garment that reaches a point from above arrives
  // without it.
  if (!foundBelow)
    PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
  o.SetParent(point, true);
  o.SetLocalScale(originalScale);
  ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
  Ref<PlacingObjectData> placedIn(&area);
  Ref<SceneObject> placedOn(point);
  MotionTween::Move(o, point->position(), kPointMove).OnComplete([placedIn, placedOn] {
    if (placedIn) placedIn->PlayObjectPlacedEvent(placedOn.get());
  });
  // Such an area uses the garment up: it shrinks to nothing in the same 0.25 s as it moves to the
  // point, and then ResetMe brings it back.
  if (area.isTouchedObjectReset) {
    Ref<ClothAttacherObjects> self(this);
    MotionTween::Scale(o, Vec3{0, 0, 0}, kPointMove).OnComplete([self] {
      if (self) self->ResetMe();
    });
  }
  // At the drop point the wearer (the garment's topmost ancestor) plays the area's clip; below, the garment.
  PlayState(foundBelow ? &o : o.Root(), area.clipToPlay);
  return true;
}

void ClothAttacherObjects::InteractedWith() {
  SceneObject& o = sceneObject();
  auto& physics = Physics2D::Of(world());
  const Vec2 at = o.position().xy();
  const float width = mySpriteRenderer ? mySpriteRenderer->bounds().size.x : boundsArea;

  // Shapes are judged in hit order and the first that settles the garment ends the search, so a
  // floor listed before an area sends it to the rack.
  for (HitShape* h : physics.OverlapCircleAll(at, 0.25f * width)) {
    SceneObject& hit = h->sceneObject();
    Log(hit.name + " " + hit.tag + " " + targetObjectTag);
    if (hit.tag == targetObjectTag) {
      if (o.tag != "dress") continue;
      // The shape may be a body part of the wearer: the character is on it or above it.
      auto* wearer = hit.GetComponentInParent<CharacterManager>();
      if (!wearer) continue;
      // The garment's index and the wearer's outfit list must line up: a garment holding 2 turns
      // on arrayOfDress[2]. The garment itself then returns to the rack, as the character wears
      // its own child object.
      wearer->currentDressNumber = currentIndexHolding;
      Log(std::to_string(wearer->currentDressNumber));
      wearer->ChangeMyDressTo(wearer->currentDressNumber);
      BackToTheRack(false);
      return;
    }
    if (hit.GetComponent<PlacingObjectData>()) {
      auto take = [&](const AreaOffer& offer) { return TakeArea(offer.area, offer.point, false); };
      // The shape is offered alone to keep the hit order. When the area refuses, the search goes
      // on to the next shape, and the area is not also tested as ground.
      if (WalkDropAreas(*this, {h}, AreaRule::AnyArea, "Object is dragged inside an area", take)) return;
      continue;
    }
    if (hit.tag == "Ground") {
      BackToTheRack(true);
      return;
    }
  }

  bool toTheRack = false;
  auto take = [&](const AreaOffer& offer) { return TakeArea(offer.area, offer.point, true); };
  auto ground = [&](HitShape& h) {
    if (h.sceneObject().tag == "Ground") toTheRack = true;
  };
  // The first floor below ends the look as surely as an area does.
  std::vector<HitShape*> below;
  for (HitShape* h : ShapesOf(physics.RaycastAll(at, {0, -1}))) {
    below.push_back(h);
    // With a table, a floor and a shelf under it on the ray, the shelf is never offered. Ground
    // that is itself an area does not cut the list, so areas below it remain in reach.
    if (h->sceneObject().tag == "Ground" && !h->sceneObject().GetComponent<PlacingObjectData>()) break;
  }
  if (WalkDropAreas(*this, below, AreaRule::AnyArea, "We raycasted and get an area with points or nor..", take, ground))
    return;
  // Reached when no area on the way down took the garment but a floor was met.
  if (toTheRack) {
    BackToTheRack(false);
    SetSortingLayer(o, "Default_Layer", Parts::All);
    return;
  }
  // Neither an area nor a floor was found, at the drop or below it.
  ResetMe();
}

}  // namespace ph
