/*
 * Works out one open-or-closed state from whichever child of each door is active, and pushes it
 * onto the listed objects every frame, so no door state is stored here.
 */
#include "flow/CheckDoorScript.h"

#include "core/PlacingObjectData.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(CheckDoorScript, Behaviour, leftDoor, rightDoor, chimneyObject)

namespace {
// A door without that child never shows it.
bool Shows(const Ref<SceneObject>& door, int child) {
  SceneObject* look = door ? door->GetChild(child) : nullptr;
  return look && look->activeSelf();
}

void SetUsable(SceneObject& o, bool on) {
  if (HitShape* shape = o.GetComponent<HitShape>()) shape->SetEnabled(on);
  if (o.tag == "placingObject")
    if (PlacingObjectData* area = o.GetComponent<PlacingObjectData>()) area->SetEnabled(on);
}
}  // namespace

void CheckDoorScript::OnFrame() {
  bool closed = Shows(leftDoor, 0) || Shows(rightDoor, 0);
  bool open = !closed && Shows(leftDoor, 1) && Shows(rightDoor, 1);
  // With one door showing child 1 and the other showing neither child, both flags are false and
  // the objects keep their state.
  if (!closed && !open) return;
  for (const auto& o : chimneyObject)
    if (o) SetUsable(*o, open);
}

}  // namespace ph
