#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// The character drawer of a room: a strip whose child standing points each hold at most one character.
class CharacterBarController : public Behaviour {
  PH_COMPONENT_TYPE(CharacterBarController)
 public:
  static Ref<CharacterBarController> instance;
  bool isAutoGetStandingPoints = false;
  std::vector<Ref<SceneObject>> arrayOfStandingPoints;
  float CharacterScalingUpFactor = 0.7f;

  // The standing point nearest to the character, free or not; -1 without points.
  int FindTheNearestChildPoint(SceneObject* character);
  // The free standing point nearest to the character; -1 when there is none, so that no point ever holds two.
  int FindTheNearestChild_WithoutParent(SceneObject* character);

  void OnCreated() override;
  void OnStarted() override;
};

}  // namespace ph
