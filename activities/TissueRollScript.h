#pragma once

#include "activities/SheetDispenser.h"

namespace ph {

// The toilet-paper roll: a new sheet slides down out of the slot (0.505 below it) over gameSpeed + 1 s, and
// the roll takes no touch until it is there; after the last sheet it stays still.
class TissueRollScript : public SheetDispenser {
  PH_COMPONENT_TYPE(TissueRollScript)
 protected:
  void ReadySheet(SceneObject& sheet, bool first) override;
  void Pulling() override;
  void Pulled() override;
};

}  // namespace ph
