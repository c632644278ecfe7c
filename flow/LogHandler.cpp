/*
 * Keeps the lighting area's hit shape and its entry in the doors' chimneyObject list in step with
 * the log point. Turning on follows the placed event; turning off comes from a check of the point
 * in each OnFrame.
 */
#include "flow/LogHandler.h"

#include <algorithm>

#include "core/PlacingObjectData.h"
#include "flow/CheckDoorScript.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(LogHandler, Behaviour, lighterArea, door)

namespace {
CheckDoorScript* DoorsOf(const Ref<SceneObject>& door) {
  return door ? door->GetComponent<CheckDoorScript>() : nullptr;
}

void SetShapeEnabled(const Ref<SceneObject>& o, bool on) {
  if (!o) return;
  if (HitShape* shape = o->GetComponent<HitShape>()) shape->SetEnabled(on);
}
}  // namespace

void LogHandler::OnEnabled() {
  if (PlacingObjectData* area = sceneObject().GetComponent<PlacingObjectData>())
    area->OnObjectPlaced.Add([this](SceneObject* point) { OnObjectPlaced(point); }, this);
}

void LogHandler::OnDisabled() {
  if (PlacingObjectData* area = sceneObject().GetComponent<PlacingObjectData>()) area->OnObjectPlaced.RemoveAll(this);
}

void LogHandler::OnObjectPlaced(SceneObject* point) {
  // The point is needed only for the log message; a null point or one without a child still turns
  // the area on.
  if (SceneObject* log = point ? point->GetChild(0) : nullptr) Log(log->name);
  SetShapeEnabled(lighterArea, true);
  if (CheckDoorScript* doors = DoorsOf(door); doors && lighterArea) doors->chimneyObject.push_back(lighterArea);
}

void LogHandler::OnFrame() {
  SceneObject* point = sceneObject().GetChild(0);
  // A missing point counts as empty, the same as one without children.
  if (point && point->childCount() > 0) return;
  SetShapeEnabled(lighterArea, false);
  if (CheckDoorScript* doors = DoorsOf(door); doors && lighterArea) {
    auto& list = doors->chimneyObject;
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<SceneObject>& o) { return o == lighterArea; });
    // Once the entry is gone the search finds nothing, so repeating this on later empty frames
    // changes nothing.
    if (it != list.end()) list.erase(it);
  }
}

}  // namespace ph
