#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// Previous and next buttons that step several garments at once: each parent's children are the variants of
// one garment, and every parent shows one of them.
class ClothesChangingScipt : public Behaviour {
  PH_COMPONENT_TYPE(ClothesChangingScipt)
 public:
  std::vector<Ref<SceneObject>> clothesParentList;
  std::vector<int> startingPointOfEachList;
  std::vector<int> maxCountOfEachList;

  // 0 shows every garment's previous variant, 1 its next; both wrap.
  void buttonPressed(int direction);

  void OnStarted() override;
};

}  // namespace ph
