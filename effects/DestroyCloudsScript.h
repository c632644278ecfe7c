#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// The sink at the end of the clouds', crows' and vehicles' way: what enters its trigger shape with the tag
// "cloud", "crow" or "vehicle" is destroyed and leaves the live list of its spawner on the main camera's object.
class DestroyCloudsScript : public Behaviour {
  PH_COMPONENT_TYPE(DestroyCloudsScript)
 public:
  void OnTriggerBegin(HitShape& other) override;
};

}  // namespace ph
