#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// A button that loads a scene by name without the loading screen: it clicks, saves the room (isUseSaving), hides
// its buttons, plays the scene's closing splash and loads nextSceneName 2 s later. It works once per scene visit.
// It sits on an object with a UiButton and listens to its clicks from its start.
class GoToNextSceneDirect : public Behaviour {
  PH_COMPONENT_TYPE(GoToNextSceneDirect)
 public:
  std::vector<Ref<SceneObject>> arrayOfButtonsToHide;
  std::string nextSceneName;
  bool showAdNext = false;
  bool isUseSaving = true;
  bool stop = false;

  void GoToNextScene();

  void OnStarted() override;
  void OnDestroyed() override;

 private:
  TimedTask goToNext();
};

}  // namespace ph
