/*
 * Opens and closes a locker and keeps its contents undraggable while it is shut. OnStarted records
 * the closed angle or the two tap areas and then closes the locker; after that a touch that hits
 * goes through OnTouchBegin, which flips currentState and calls OpenTheLocker or CloseTheLocker.
 * Pictures swap at once, while a door turns through TurnTo and frees its contents only when the
 * tween ends. CameraController::stop is shared with the rest of the game and holds the camera from
 * the touch to its release.
 */
#include "roomstate/LockerObject.h"

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "core/SoundManager.h"
#include "platform/camera/Camera.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"

namespace ph {

PH_ENUM_NAMES(lockerState, {lockerState::open, "open"}, {lockerState::close, "close"});

PH_DEFINE_COMPONENT(LockerObject, Behaviour, currentState, arrayOfAreaUnderConsidration, isToHideAlsoWhenClosed,
                    isWorkingIndependently, isAngleBased, rotationAngleY, defaultRotationY, stop, OpenStateImage,
                    CloseStateImage, openStateBound, closeStateBound, isColliderBased, openingSound, closingSound)

namespace {
void PlayEffect(const SoundClipRef& clip) {
  if (clip && SoundManager::instance) SoundManager::instance->PlayEffect(clip);
}

// The tap area of a picture: its shape's bounds, or what it draws.
Bounds TapArea(const Ref<SceneObject>& picture, bool fromShape) {
  if (!picture) return {};
  if (fromShape) {
    auto* shape = picture->GetComponent<HitShape>();
    return shape ? shape->bounds() : Bounds{};
  }
  auto* view = picture->GetComponent<SpriteView>();
  return view ? view->bounds() : Bounds{};
}
}  // namespace

void LockerObject::OnEnabled() {
  // A locker that does not work independently hears no touches and changes only when its methods
  // are called directly.
  if (!isWorkingIndependently) return;
  MainScript::OnMouseDown.Add([this](Vec3 p) { OnTouchBegin(p); }, this);
  MainScript::OnMouseEnded.Add([this] { OnTouchEnded(); }, this);
}

void LockerObject::OnDisabled() {
  // The handlers capture a bare this, so they are removed by owner before they could reach a
  // disabled locker.
  MainScript::OnMouseDown.RemoveAll(this);
  MainScript::OnMouseEnded.RemoveAll(this);
}

void LockerObject::OnStarted() {
  // The authored angle counts as closed, so it is read before anything turns the door.
  defaultRotationY = sceneObject().localEulerAngles().y;
  LockObjects();
  if (!isAngleBased) {
    // Both pictures still show as authored here, before the locker closes.
    openStateBound = TapArea(OpenStateImage, isColliderBased);
    closeStateBound = TapArea(CloseStateImage, isColliderBased);
  }
  // OpenTheLocker and CloseTheLocker leave currentState alone, so each caller here sets it first.
  currentState = lockerState::close;
  CloseTheLocker();
}

// There is no test for an unchanged state: closing a closed locker plays the sound and locks the
// contents again.
void LockerObject::SetCurrentState(lockerState value) {
  currentState = value;
  if (value == lockerState::close)
    CloseTheLocker();
  else
    OpenTheLocker();
}

// Contents -------------------------------------------------------------------------------------------------------

void LockerObject::SetContentsDraggable(bool draggable) {
  for (const auto& shape : arrayOfAreaUnderConsidration) {
    if (!shape) continue;
    SceneObject& area = shape->sceneObject();
    auto* places = area.GetComponent<PlacingObjectData>();
    if (places && !places->arrayOfPoints.empty()) {
      // The item on point j is the first child of the area's child j; an area with fewer children has no more.
      int points = static_cast<int>(places->arrayOfPoints.size());
      for (int j = 0; j < points && j < area.childCount(); ++j) {
        SceneObject* point = area.GetChild(j);
        if (point->childCount() == 0) continue;
        if (auto* item = point->GetChild(0)->GetComponent<Interactable>()) item->isAllowToDrag = draggable;
      }
    } else {
      // Without points the items are the area's direct children.
      for (SceneObject* child : area.children())
        if (auto* item = child->GetComponent<Interactable>()) item->isAllowToDrag = draggable;
    }
  }
}

void LockerObject::LockObjects() {
  SetContentsDraggable(false);
  for (const auto& shape : arrayOfAreaUnderConsidration) {
    if (!shape) continue;
    // Disabling the shape leaves the area and its items visible; only isToHideAlsoWhenClosed takes
    // them out of sight.
    shape->SetEnabled(false);
    if (isToHideAlsoWhenClosed) shape->sceneObject().SetActive(false);
  }
}

void LockerObject::UnlockObjects() {
  SetContentsDraggable(true);
  for (const auto& shape : arrayOfAreaUnderConsidration) {
    if (!shape) continue;
    shape->SetEnabled(true);
    if (isToHideAlsoWhenClosed) shape->sceneObject().SetActive(true);
  }
}

// Opening and closing --------------------------------------------------------------------------------------------

void LockerObject::TurnTo(float y, bool unlockAfter) {
  // Only y is turned; x and z keep their present angles.
  Vec3 e = sceneObject().localEulerAngles();
  Ref<LockerObject> self(this);
  turn_.Kill();  // a turn replaces the one under way (the closing at start)
  turn_ = MotionTween::RotateLocal(sceneObject(), {e.x, y, e.z}, 1.0f).OnComplete([self, unlockAfter] {
    if (!self) return;
    if (unlockAfter) self->UnlockObjects();
    // Ends the pause that OnTouchBegin set, so the door takes taps again. Turns begun by OnStarted
    // or SetCurrentState do not set stop, so a tap may replace them midway.
    self->stop = false;
  });
}

void LockerObject::CloseTheLocker() {
  PlayEffect(closingSound);
  // Locked before the door moves, so nothing can be taken during the closing turn.
  LockObjects();
  if (!isAngleBased) {
    if (OpenStateImage) OpenStateImage->SetActive(false);
    if (CloseStateImage) CloseStateImage->SetActive(true);
  } else {
    TurnTo(defaultRotationY, false);
  }
}

void LockerObject::OpenTheLocker() {
  PlayEffect(openingSound);
  if (!isAngleBased) {
    if (CloseStateImage) CloseStateImage->SetActive(false);
    if (OpenStateImage) OpenStateImage->SetActive(true);
    UnlockObjects();
  } else {
    TurnTo(rotationAngleY, true);  // the contents stay locked while the door turns
  }
}

// Touches ------------------------------------------------------------------------------------------------------

// A locker with a shape of its own is its door: a touch elsewhere in the room is not for it. Without one,
// any touch turns it, which a room may want (a door that a tap anywhere shuts).
bool LockerObject::OnOwnShape(Vec2 world) const {
  auto* shape = sceneObject().GetComponent<HitShape>();
  return !shape || shape->OverlapPoint(world);
}

void LockerObject::OnTouchBegin(Vec3 screenPosition) {
  Camera* cam = Camera::main();
  Vec3 p = cam ? cam->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0}) : screenPosition;
  if (isAngleBased) {
    if (!OnOwnShape(p.xy())) return;
    // Set before the test of stop, so a tap on a door that is still turning holds the camera too.
    CameraController::stop = true;
    if (stop) return;
    stop = true;
    if (currentState == lockerState::close) {
      currentState = lockerState::open;
      OpenTheLocker();
    } else {
      currentState = lockerState::close;
      CloseTheLocker();
    }
    return;
  }
  // The two cases exclude each other: where the open and closed areas overlap, one touch makes one
  // change and cannot open and shut at once.
  if (currentState == lockerState::close && closeStateBound.Contains2D(p.xy())) {
    CameraController::stop = true;
    currentState = lockerState::open;
    OpenTheLocker();
  } else if (currentState == lockerState::open && openStateBound.Contains2D(p.xy())) {
    CameraController::stop = true;
    currentState = lockerState::close;
    CloseTheLocker();
  }
}

// Runs on any release, even when the touch missed this locker.
void LockerObject::OnTouchEnded() { CameraController::stop = false; }

}  // namespace ph
