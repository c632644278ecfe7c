#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// Sits on the kitchen sink's placement area: a dirty dish put into the sink sets GameManager.washDish, which
// the kitchen tap (TapHandler) then washes away. Listens to the area's placed event while enabled.
class SinkHandler : public Behaviour {
  PH_COMPONENT_TYPE(SinkHandler)
 public:
  void OnObjectPlaced(SceneObject* objectPlacingPoint);

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace ph
