/*
 * Ties one placement area to one of four game-wide flags, picked by the object's name. The area's
 * placed event sets the flag, and OnFrame clears it once the area's first point is empty. The
 * flags are static and so outlast the room; when OnStarted saw a pending save, the first OnFrame
 * reads the flag instead of clearing it and switches the area back on.
 */
#include "characters/PutCharacterInPlacingObjectHandler.h"

#include "core/PlacingObjectData.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(PutCharacterInPlacingObjectHandler, Behaviour)

bool* PutCharacterInPlacingObjectHandler::Flag() const {
  // The match is exact. On an object with any other name this returns null, and both the placed
  // event and OnFrame then do nothing.
  const std::string& name = sceneObject().name;
  if (name == "placingObjectInTp") return &GameManager::characterInTp;
  if (name == "placingObjectInTp (1)") return &GameManager::characterInTp1;
  if (name == "bedPlacingAreaForSleeping") return &GameManager::characterOnBed;
  if (name == "placingObjectInTub") return &GameManager::characterInTub;
  return nullptr;
}

void PutCharacterInPlacingObjectHandler::OnEnabled() {
  if (auto* area = sceneObject().GetComponent<PlacingObjectData>())
    area->OnObjectPlaced.Add([this](SceneObject* point) { OnObjectPlaced(point); }, this);
}

void PutCharacterInPlacingObjectHandler::OnDisabled() {
  if (auto* area = sceneObject().GetComponent<PlacingObjectData>()) area->OnObjectPlaced.RemoveAll(this);
}

void PutCharacterInPlacingObjectHandler::OnObjectPlaced(SceneObject*) {
  if (bool* flag = Flag()) *flag = true;
}

void PutCharacterInPlacingObjectHandler::OnStarted() { enteredAfterSave_ = GameManager::stateSaved; }

void PutCharacterInPlacingObjectHandler::OnFrame() {
  bool* flag = Flag();
  if (!flag) return;
  SceneObject& area = sceneObject();
  // The save of the room being left is for the next room: the one that sets it must not take it back.
  const bool afterSave = GameManager::stateSaved && enteredAfterSave_;
  enteredAfterSave_ = false;
  if (!afterSave) {
    // The first child alone decides. An area with no children leaves the flag as it is.
    SceneObject* point = area.childCount() > 0 ? area.GetChild(0) : nullptr;
    if (point && point->childCount() == 0) *flag = false;
    return;
  }
  if (area.name == "bedPlacingAreaForSleeping")
    Log(std::string("Character On Bed After State Saved2 = ") + (*flag ? "True" : "False"));
  // Someone was left here: the area takes them again. Otherwise it stays as the room made it.
  if (*flag) {
    // Switches on the first box shape and leaves further shapes as they are; the area component
    // needs enabling separately.
    for (HitShape* shape : area.GetComponents<HitShape>())
      if (shape->shape == ShapeKind::Box) {
        shape->SetEnabled(true);
        break;
      }
    if (auto* placing = area.GetComponent<PlacingObjectData>()) placing->SetEnabled(true);
  }
  GameManager::stateSaved = false;
}

}  // namespace ph
