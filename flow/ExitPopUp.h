#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The quit question, opened by the back key (or an exit button) while it is not up: Yes quits the game, No
// puts the hidden buttons back. Deactivating its object stops the back key from opening it.
class ExitPopUp : public Behaviour {
  PH_COMPONENT_TYPE(ExitPopUp)
 public:
  Ref<SceneObject> ExitPopBg;
  Ref<SceneObject> blackTexture;
  std::vector<Ref<SceneObject>> arrayOfButtonsToHide;
  Ref<SceneObject> pp_Page;
  Ref<SoundPlayer> buttonAudioSource;
  SoundClipRef buttonClickSound;

  void YesButton();
  void NoButton();
  // What the back key does, for an exit button.
  void ShowExitPopUp();

  void OnStarted() override;
  void OnFrame() override;

 private:
  void Click();
};

}  // namespace ph
