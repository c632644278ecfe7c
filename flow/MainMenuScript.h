#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace ph {

// The main menu: the title drops in and the play button spins in; play spins it out and goes to the house
// selection through the loading screen; rate opens the game's store page, website its site, and the
// privacy button opens or closes the privacy page. The menu's music is carried across scene changes.
// The intro is built for a play button that starts at scale 0 and not interactable.
class MainMenuScript : public Behaviour {
  PH_COMPONENT_TYPE(MainMenuScript)
 public:
  Ref<SceneObject> title;
  Ref<SceneObject> playButton;
  static Ref<SceneObject> bgMusic;
  Ref<SceneObject> bgMusicInstance;
  Ref<SceneObject> privacyPolicy;
  Ref<SceneObject> exit;
  Ref<SceneObject> ppbutton;
  Ref<SceneObject> rateUsbutton;
  std::string rateUsLink;
  std::string websiteLink;
  bool opened = false;

  void OnClickPlayButton();
  void OnClickRateUs();
  void OnClickWebsiteButton();
  void OnClickPP();

  void OnStarted() override;

 private:
  TimedTask NextScene();
  void SetPlayButtonLive(bool live);
};

}  // namespace ph
