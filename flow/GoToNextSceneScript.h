#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// A button that goes to a scene number through the loading screen: after 0.8 s the screen starts to cover, a room
// is saved (not the menu or the house selection), and once the cover had its time the loading screen follows.
// It sits on an object with a UiButton and listens to its clicks from its start. One press per scene visit.
class GoToNextSceneScript : public Behaviour {
  PH_COMPONENT_TYPE(GoToNextSceneScript)
 public:
  int sceneNumber = 0;
  bool showAdNext = false;

  void GoToNextScene();

  void OnStarted() override;
  void OnDestroyed() override;

 private:
  TimedTask NextScene();
  bool pressed_ = false;
};

}  // namespace ph
