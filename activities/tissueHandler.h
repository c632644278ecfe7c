#pragma once

#include "activities/SheetDispenser.h"

namespace ph {

// The tissue box: a new tissue waits right in the slot, drawn just above the box, and the box takes touches
// at any time.
class tissueHandler : public SheetDispenser {
  PH_COMPONENT_TYPE(tissueHandler)
 protected:
  void ReadySheet(SceneObject& sheet, bool first) override;
  void Released() override;
};

}  // namespace ph
