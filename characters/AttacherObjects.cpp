/*
 * Strings a thread between a fixed point and a draggable item, and decides where the item comes to
 * rest after a drop. Enabling builds the thread, each frame pulls its end onto endingMovingPoint,
 * and disabling destroys it. A drop is offered to nearby areas first and otherwise falls through
 * to ResetAttacherObject, which relies on the local position recorded in OnStarted.
 */
#include "characters/AttacherObjects.h"

#include "characters/ThreadMaking.h"
#include "characters/ThreadRenderer.h"
#include "core/DropWalk.h"
#include "core/PlacingObjectData.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"

namespace ph {

PH_DEFINE_COMPONENT(AttacherObjects, Interactable, startingStaticPoint, endingMovingPoint, ThreadPrefab, threadMaterial,
                    threadColor, threadWidth, threadUsing, endPoint, initialPosition)
PH_DEFINE_METHODS(AttacherObjects, PH_METHOD(AttacherObjects, ResetAttacherObject))

namespace {
constexpr float kPointMove = 0.25f;
}

// One thread at a time: a thread whose owner is hidden or gone would hang there with nothing driving its end.
void AttacherObjects::OnEnabled() {
  if (thread_) world().Destroy(thread_.get());
  MadeThread made = MakeThread(sceneObject(), ThreadPrefab.get(), threadMaterial, threadColor, threadWidth,
                               startingStaticPoint.get());
  thread_ = made.thread;
  threadUsing = made.renderer;
  endPoint = made.endPoint;
}

void AttacherObjects::OnDisabled() {
  if (thread_) world().Destroy(thread_.get());
  thread_ = nullptr;
}

void AttacherObjects::OnStarted() {
  Interactable::OnStarted();
  // Kept in the parent's space, because ResetAttacherObject puts the item back under initParent
  // before it slides there with MoveLocal.
  initialPosition = sceneObject().localPosition();
}

void AttacherObjects::OnFrame() {
  if (endPoint && endingMovingPoint) endPoint->SetPosition(endingMovingPoint->position());
}

void AttacherObjects::ResetAttacherObject() {
  SceneObject& o = sceneObject();
  ChangeMySortingOrderAccordingToPlace(initSortingOrder, "Default");
  o.SetParent(initParent.get(), true);
  o.SetLocalScale(originalScale);
  o.SetLocalRotation(originalRotation);
  MotionTween::MoveLocal(o, initialPosition, kPointMove);
}

void AttacherObjects::InteractedWith() {
  SceneObject& o = sceneObject();
  auto* own = o.GetComponent<SpriteView>();
  const float width = own ? own->bounds().size.x : boundsArea;
  auto take = [&](const AreaOffer& offer) {
    PlacingObjectData& area = offer.area;
    PlayARandomPlaceOrItemSound(area.arrayOfObjectPlacedSounds, area.isLoopType, area.myAudioSource.get());
    o.SetParent(offer.point ? offer.point : &area.sceneObject(), true);
    o.SetLocalScale(originalScale);
    ChangeMySortingOrderAccordingToPlace(area.getSortingOrderToPlace(), "Default");
    if (offer.point) MotionTween::Move(o, offer.point->position(), kPointMove);
    return true;
  };
  // The reach is a quarter of the item's width: an item 2 units wide searches 0.5 around its
  // position. Without a SpriteView, boundsArea stands in for the width. Once take has placed the
  // item, the reset below must not run, or its slide would compete with the move to the point.
  if (WalkDropAreas(*this, Physics2D::Of(world()).OverlapCircleAll(o.position().xy(), 0.25f * width), AreaRule::AnyArea,
                    "Object is dragged inside an area", take))
    return;
  ResetAttacherObject();
}

}  // namespace ph
