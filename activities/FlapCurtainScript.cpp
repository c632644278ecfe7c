/*
 * Drags one curtain flap sideways and lets the pull flap gather or release the others as it passes
 * their rest points. A press selects lastCurtain, holding moves it and letting go clears
 * selectedItem, with camera panning off in between. The flap's distance from minX decides whether
 * the two windows can be used.
 */
#include "activities/FlapCurtainScript.h"

#include <algorithm>

#include "core/CameraController.h"
#include "core/PointerPoll.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "flow/DoorScript.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(FlapCurtainScript, Behaviour, curtains, curtainPositions, lastCurtain, minX, maxX, windowsLeft,
                    windowsRight, selectedItem, stop, location, lastPosition)

namespace {
// Only the pull flap of the curtain gathers the others.
constexpr const char* kPullFlap = "curtain (17)";
constexpr float kOpenMargin = 0.5f;

void SetPanning(bool on) {
  if (CameraController::instance) CameraController::instance->SetEnabled(on);
}
}  // namespace

void FlapCurtainScript::OnFrame() {
  Input& in = world().input;
  // Press and release are tested before the held state, so each frame handles one of the three and
  // a press does not also move the flap.
  if (in.GetMouseButtonDown())
    OnTouchBegin();
  else if (in.GetMouseButtonUp())
    OnTouchEnded();
  else if (in.GetMouseButton())
    OnTouchMoved();
  // During a drag OnTouchMoved does this instead, when the pull flap has changed position.
  if (!selectedItem) UpdateWindows();
}

void FlapCurtainScript::OnTouchBegin() {
  location = PointerWorldPoint(world());
  if (stop || !lastCurtain) return;
  HitShape* shape = lastCurtain->GetComponent<HitShape>();
  if (!shape || !shape->bounds().Contains2D(location.xy())) return;
  stop = true;
  selectedItem = lastCurtain;
  if (SoundManager::instance) SoundManager::instance->PlayEffect(SoundManager::instance->buttonClick);
  SetPanning(false);
  SetSortingLayer(*lastCurtain, "Drag_Layer");
}

void FlapCurtainScript::OnTouchMoved() {
  if (!selectedItem) return;
  location = PointerWorldPoint(world());
  SceneObject& flap = *selectedItem;
  Vec3 p = flap.position();
  // Only x follows the pointer, and minX must not be greater than maxX for the clamp to be valid.
  flap.SetPosition({std::clamp(location.x, minX, maxX), p.y, 0});
  p = flap.position();
  if (p != lastPosition && flap.name == kPullFlap) {
    for (size_t i = 0; i < curtainPositions.size(); ++i) {
      SceneObject* other = i < curtains.size() ? curtains[i].get() : nullptr;
      SceneObject* rest = curtainPositions[i].get();
      // The pulled flap is one of the flaps: it never hangs from itself.
      if (!other || !rest || other == &flap) continue;
      // A flap is gathered while the pulled one is at or left of its rest point. With the pulled
      // flap at 2, one that rests at 3 hangs from it, and one that rests at 1 is put back in its
      // own place.
      if (p.x <= rest->position().x) {
        other->SetPosition(p);
        other->SetParent(&flap, true);
      } else {
        other->SetParent(nullptr, true);
        other->SetPosition(rest->position());
      }
    }
    UpdateWindows();
  }
  lastPosition = p;
}

void FlapCurtainScript::OnTouchEnded() {
  if (!selectedItem) return;
  SetPanning(true);
  SetSortingLayer(*selectedItem, "Default_Layer");
  if (SoundManager::instance) SoundManager::instance->StopLoop();
  stop = false;
  // Cleared last, because the sorting layer above is restored through it.
  selectedItem = nullptr;
}

void FlapCurtainScript::UpdateWindows() {
  if (!lastCurtain) return;
  // With minX at -4 the windows become usable at x = -3.5 or less.
  bool open = lastCurtain->position().x <= minX + kOpenMargin;
  SetDoorsUsable({windowsLeft, windowsRight}, open);
}

}  // namespace ph
