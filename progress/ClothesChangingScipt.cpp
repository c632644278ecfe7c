/*
 * Steps garments to their previous or next variant by switching child objects on and off.
 * OnStarted records the index of the active child and the number of children for each list, and
 * buttonPressed relies on both.
 */
#include "progress/ClothesChangingScipt.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"

namespace ph {

PH_DEFINE_COMPONENT(ClothesChangingScipt, Behaviour, clothesParentList, startingPointOfEachList, maxCountOfEachList)
PH_DEFINE_METHODS(ClothesChangingScipt, PH_METHOD(ClothesChangingScipt, buttonPressed))

void ClothesChangingScipt::OnStarted() {
  for (size_t k = 0; k < clothesParentList.size(); ++k) {
    SceneObject* parent = clothesParentList[k].get();
    int count = parent ? parent->childCount() : 0;
    int shown = -1;
    for (int c = 0; c < count && shown < 0; ++c)
      if (parent->GetChild(c)->activeSelf()) shown = c;
    if (shown < 0) {
      // Nothing shown yet: the first variant is, so that the buttons have a place to step from.
      LogError(sceneObject().Path() + ": clothes list " + std::to_string(k) + " shows none of its " +
               std::to_string(count) + " variants");
      shown = 0;
      if (count > 0) parent->GetChild(0)->SetActive(true);
    }
    maxCountOfEachList.push_back(count);
    startingPointOfEachList.push_back(shown);
  }
}

void ClothesChangingScipt::buttonPressed(int direction) {
  if (direction != 0 && direction != 1) return;
  // Bounded by the shortest of the three lists, so that k is valid in each.
  size_t n = std::min({clothesParentList.size(), startingPointOfEachList.size(), maxCountOfEachList.size()});
  for (size_t k = 0; k < n; ++k) {
    SceneObject* parent = clothesParentList[k].get();
    int count = maxCountOfEachList[k];
    // A garment that has lost children since the start is skipped, which keeps the stored index
    // within range for GetChild.
    if (!parent || count <= 0 || parent->childCount() < count) continue;
    int& shown = startingPointOfEachList[k];
    parent->GetChild(shown)->SetActive(false);
    // With four variants, previous from 0 gives 3 and next from 3 gives 0.
    shown = direction == 0 ? (shown == 0 ? count - 1 : shown - 1) : (shown == count - 1 ? 0 : shown + 1);
    parent->GetChild(shown)->SetActive(true);
  }
}

}  // namespace ph
