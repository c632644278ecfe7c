/*
 * Carries one room item at a time from touch to drop, driven by the three MainScript events it
 * subscribes to while enabled. OnTouchBegin detaches the chosen item and keeps it in the static
 * selectedItem, OnTouchMoved moves and rescales it, and OnTouchEnded starts Release, which runs
 * EndAction and then InteractedWith on it. The flag stop, set together with
 * CameraController::stop, refuses a new drag until the drop is done. MainScript has to measure the
 * background before OnStarted copies its half height.
 */
#include "core/ItemMover.h"

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"

namespace ph {

namespace {
// The lowest and highest y of what the item draws; false when it draws nothing.
bool DrawnHeight(SceneObject& item, float& low, float& high) {
  // The first drawn part sets both limits, because the caller passes them in uninitialised; with
  // no drawn part they stay untouched and must not be read.
  bool any = false;
  for (const SpritePart& part : SpritePartsOf(item, Parts::ActiveOnly)) {
    if (!part.enabled() || !part.HasSprite()) continue;
    Bounds b = part.bounds();
    low = any ? std::min(low, b.min().y) : b.min().y;
    high = any ? std::max(high, b.max().y) : b.max().y;
    any = true;
  }
  return any;
}
}  // namespace

PH_DEFINE_COMPONENT(ItemMover, Behaviour, TopYLimit, BottomYLimit, minScaling, maxScaling, interactableLayer,
                    ignoringItems, myCamera, location, stop, offset, curScreenPoint, curPosition, screenMaxHeight)

PH_RUN_STATIC(Ref<ItemMover>, ItemMover::instance);
PH_RUN_STATIC(Ref<SceneObject>, ItemMover::selectedItem);
PH_RUN_STATIC(Vec3, ItemMover::previousPosition);

void ItemMover::OnCreated() { instance = this; }

void ItemMover::OnEnabled() {
  MainScript::OnMouseDown.Add([this](Vec3 p) { OnTouchBegin(p); }, this);
  MainScript::OnMouseMoved.Add([this] { OnTouchMoved(); }, this);
  MainScript::OnMouseEnded.Add([this] { OnTouchEnded(); }, this);
}

void ItemMover::OnDisabled() {
  MainScript::OnMouseDown.RemoveAll(this);
  MainScript::OnMouseMoved.RemoveAll(this);
  MainScript::OnMouseEnded.RemoveAll(this);
}

void ItemMover::OnStarted() {
  myCamera = Camera::main();
  screenMaxHeight = MainScript::maxHeightFromCenter;
}

Vec3 ItemMover::PointerWorld(Vec3 screen) const {
  Camera* cam = myCamera ? myCamera.get() : Camera::main();
  if (!cam) return screen;
  return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
}

float ItemMover::ScaleAt(float y) const {
  // With BottomYLimit -2 and scales 0.4 to 1, y = -1 gives t = 0.5 and a scale of 0.7; y = 0.5
  // gives a negative t, clamped to 0, so 0.4.
  float t = (TopYLimit + y - TopYLimit) / BottomYLimit;
  t = Clamp01(t);
  return minScaling + (maxScaling - minScaling) * t;
}

void ItemMover::LetGoOf(const SceneObject& item) {
  // Only the selection is cleared here; both stop flags stay set until the finger lifts and
  // Release runs.
  if (selectedItem.get() == &item) selectedItem = nullptr;
}

void ItemMover::ChangeMyScaleAccordingToWorld(SceneObject* objectToScale) {
  if (!objectToScale) return;
  float s = ScaleAt(objectToScale->position().y);
  objectToScale->SetLocalScale({s, s, s});
}

void ItemMover::OnTouchBegin(Vec3 mosPos) {
  location = PointerWorld(mosPos);
  location.z = 0;
  if (stop) return;
  auto hits = Physics2D::Of(world()).OverlapCircleAll(location.xy(), 0.1f, interactableLayer.value);
  if (hits.empty()) return;

  HitShape* best = nullptr;
  // An item must have an order above -100 to be picked, and on equal orders the earlier hit stays
  // chosen.
  int bestOrder = -100;
  for (HitShape* h : hits) {
    auto* item = h->sceneObject().GetComponent<Interactable>();
    if (!item || !item->isAllowToDrag) continue;
    int order = item->GetHighestSortingOrder();
    if (order > bestOrder) {
      best = h;
      bestOrder = order;
    }
  }
  if (!best) return;
  auto* item = best->sceneObject().GetComponent<Interactable>();
  if (item->tappingSound && SoundManager::instance) SoundManager::instance->PlayEffect(item->tappingSound);

  CameraController::stop = true;
  stop = true;
  selectedItem = &best->sceneObject();
  // An ignored item still gets its tapping sound and still holds the camera and new touches until
  // release, but it is never detached or moved.
  for (const auto& ignored : ignoringItems)
    if (ignored && ignored->name == selectedItem->name) {
      selectedItem = nullptr;
      break;
    }
  if (!selectedItem) return;

  SceneObject& o = *selectedItem;
  o.SetParent(nullptr, true);
  o.SetLocalRotation(item->originalRotation);
  previousPosition = o.position();
  Ref<Interactable> itemRef(item);
  item->StartAction();
  // StartAction may run code that removes the item or clears the selection, so both are tested
  // before the item is used again.
  if (!itemRef || !selectedItem) return;

  SetSortingLayer(o, "Drag_Layer", Parts::ActiveOnly);
  // Keeping the distance between pivot and finger stops the item from jumping to the finger on the
  // first move.
  offset = o.position() - PointerWorld(world().input.mousePosition());
  // The item's own areas are switched off while it is carried, so it cannot find itself as a place
  // to land; DropSelectedItem switches them on again after InteractedWith.
  for (PlacingObjectData* area : o.GetComponentsInChildren<PlacingObjectData>(true))
    if (auto* shape = area->sceneObject().GetComponent<HitShape>()) shape->SetEnabled(false);

  if (item->isAllowToChangeAnimation)
    if (auto* anim = o.GetComponent<AnimationPlayer>()) anim->Play(anim->RestingState());
  item->StopLoopSound();

  SceneObject* w = item->lastInteractedWithObject.get();
  if (w)
    if (auto* anim = w->GetComponent<AnimationPlayer>()) {
      anim->Play(anim->RestingState());
      if (auto* other = w->GetComponent<Interactable>()) other->isAllowToChangeAnimation = true;
      if (auto* area = w->GetComponent<PlacingObjectData>()) area->StopLoopSound();
      item->lastInteractedWithObject = nullptr;
    }
}

void ItemMover::OnTouchMoved() {
  if (!selectedItem) return;
  curScreenPoint = world().input.mousePosition();
  curScreenPoint.z = 0;
  curPosition = PointerWorld(curScreenPoint) + offset;
  float camY = myCamera ? myCamera->sceneObject().position().y : 0;
  float bottom = camY - screenMaxHeight, top = camY + screenMaxHeight;
  curPosition.y = std::clamp(curPosition.y, bottom, top);
  selectedItem->SetPosition(curPosition);
  ChangeMyScaleAccordingToWorld(selectedItem.get());
  // The pivot alone on the edge would leave the rest of the item outside the view: keep what is drawn inside.
  float low, high;
  if (DrawnHeight(*selectedItem, low, high)) {
    // The bottom edge is tested last and wins. In a view from -5 to 5, a top at 5.4 shifts the
    // item by -0.4; an item drawn from -6 to 6 first gets -1, then 1, so its lower end rests on
    // the edge.
    float shift = 0;
    if (high > top) shift = top - high;
    if (low + shift < bottom) shift = bottom - low;
    if (shift != 0) {
      curPosition.y += shift;
      selectedItem->SetPosition(curPosition);
      ChangeMyScaleAccordingToWorld(selectedItem.get());
    }
  }
}

void ItemMover::OnTouchEnded() {
  if (selectedItem)
    for (SpriteView* v : selectedItem->GetComponentsInChildren<SpriteView>(true)) v->sortingLayerName = "Default_Layer";
  // Release is started even with nothing selected, since a touch on an ignored item has set the
  // stop flags and they must be cleared.
  StartTask(Release());
}

TimedTask ItemMover::Release() {
  co_await WaitSeconds(0.05);
  DropSelectedItem();
  CameraController::stop = false;
  stop = false;
}

void ItemMover::DropSelectedItem() {
  SceneObject* o = selectedItem.get();
  if (!o) return;
  Ref<SceneObject> keep(o);
  auto* item = o->GetComponent<Interactable>();
  // Cleared before the callbacks, so a FinishDragNow called from within them finds nothing
  // selected and cannot drop the item twice.
  selectedItem = nullptr;
  if (item) {
    Ref<Interactable> itemRef(item);
    item->EndAction();
    if (itemRef) item->InteractedWith();
  }
  if (keep)
    for (PlacingObjectData* area : keep->GetComponentsInChildren<PlacingObjectData>(true))
      if (auto* shape = area->sceneObject().GetComponent<HitShape>()) shape->SetEnabled(true);
}

void ItemMover::FinishDragNow() {
  if (!selectedItem) return;
  for (SpriteView* v : selectedItem->GetComponentsInChildren<SpriteView>(true)) v->sortingLayerName = "Default_Layer";
  DropSelectedItem();
  CameraController::stop = false;
  stop = false;
}

}  // namespace ph
