#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// Where an icon placement belongs.
enum class Scenes { MainMenu = 0, Loading = 1, Popups = 2 };

// Shows its object's child 0 (an icon placement) in the main menu and the loading screen and hides it
// elsewhere, after every scene load; a Popups placement is left as it is in those two scenes.
class IconAdSceneHandling : public Behaviour {
  PH_COMPONENT_TYPE(IconAdSceneHandling)
 public:
  Scenes scene = Scenes::MainMenu;

  void ButtonStatus(bool IsActive);

  void OnStarted() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void SceneLoaded(const std::string& name);
  int subscription_ = 0;
};

}  // namespace ph
