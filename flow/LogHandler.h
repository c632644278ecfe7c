#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// On the fireplace's log area (a PlacingObjectData whose child 0 is the log point): while a log lies on the point,
// the lighting area is on and joins the fireplace doors' gated objects; when the point is empty it is off and
// leaves the list. Listens to the area's placed event while enabled.
class LogHandler : public Behaviour {
  PH_COMPONENT_TYPE(LogHandler)
 public:
  Ref<SceneObject> lighterArea;
  Ref<SceneObject> door;  // carries the CheckDoorScript

  void OnObjectPlaced(SceneObject* point);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
};

}  // namespace ph
