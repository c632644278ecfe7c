#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A dispenser (a toy chest, a fruit basket): a tap on its own shape hands out the next of its prepared items,
// dropped at `instantiationPoint` or put under the finger and dragged from there. The prepared items are in
// the scene from the start, undraggable and maybe hidden. The room saver keeps `currentIndexToActive`.
class ObjectGenerator : public Behaviour {
  PH_COMPONENT_TYPE(ObjectGenerator)
 public:
  std::vector<Ref<SceneObject>> arrayOfObjectsHolding;
  bool isObjectToHideAutoAtStart = false;
  int currentIndexToActive = 0;
  Ref<SceneObject> instantiationPoint;
  bool isGenerateInfinite = true;
  bool isObjectPickWhenClick = false;
  SoundClipRef tappingSound;

  // The tap: the pointer going down on the generator's own shape.
  void OnPointerDown() override;
  void OnPointerUp() override;

  void OnStarted() override;

 private:
  void HandOut(SceneObject& item);
  Vec3 HandOutPoint() const;
};

}  // namespace ph
