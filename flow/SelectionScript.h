#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// The house selection: the house pictures drop into view and become tappable (the second house, named
// "House No 2", only once "HouseUnlocked" is 1); a tap records the house, withdraws the pictures and opens
// the picture's first room through the loading screen. Entering it makes the run's first star distribution.
// The back key leads to the main menu, asked for once, when it goes down. Built for pictures that start above the view
// with their AnimationPlayers disabled and not interactable, and a title whose SpriteView starts transparent.
class SelectionScript : public Behaviour {
  PH_COMPONENT_TYPE(SelectionScript)
 public:
  std::vector<Ref<SceneObject>> selectionImages;
  Ref<SceneObject> selectionTitle;
  int number = 0;

  void OnClickSelectionButton(int houseNo);
  void openScene(int sceneNumber);

  void OnStarted() override;
  void OnFrame() override;

 private:
  TimedTask Retract();
  TimedTask NextScene();
  void DroppedIn();
  bool backAsked_ = false;
  bool leaving_ = false;
};

}  // namespace ph
