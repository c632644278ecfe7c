#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// Fills its object's UiImage from the left and empties it again, `period` seconds a round.
class DemoFillBar : public Behaviour {
  PH_COMPONENT_TYPE(DemoFillBar)
 public:
  float period = 4;

  void OnFrame() override;
};

}  // namespace ph
