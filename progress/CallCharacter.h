#pragma once

#include <vector>

#include "platform/assets/AnimationClip.h"
#include "platform/assets/SoundClip.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A call button that unfolds a row of character buttons one by one (and folds them back). Character button i
// brings character i to its point with a sound and an effect, or sends it away again; the lists are parallel.
class CallCharacter : public Behaviour {
  PH_COMPONENT_TYPE(CallCharacter)
 public:
  std::vector<Ref<SceneObject>> characters;
  std::vector<AnimationClipRef> characterAnimation;
  std::vector<Ref<SceneObject>> points;
  std::vector<bool> pointsOccupied;
  Ref<SceneObject> characterButton;
  std::vector<Ref<SceneObject>> animalButtons;
  std::vector<Ref<SceneObject>> animalButtonsR;
  std::vector<SoundClipRef> audioClipList;
  std::vector<Ref<ParticleEffect>> effectPS;
  bool charButtonPressed = false;

  void characterButtonPressed();
  void pressAnimalButton(int index);

  void OnStarted() override;

 private:
  void Unfold();
  void Fold();
  TimedTask Arrived(int index);
  TimedTask Left(int index);
};

}  // namespace ph
