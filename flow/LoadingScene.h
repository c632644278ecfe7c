#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/ui/Ui.h"

namespace ph {

// The loading screen between the menus and the rooms: its bar fills in steps of a tenth for about three seconds,
// the label counts the percentage, and when the bar is full the scene of SceneNumber (the scene table) replaces
// it. A number outside the table leads to the main menu. It shows the banner once the ads are initialised, and
// when GameManager::showAds is set it says an advertisement comes and shows the interstitial at the end.
class LoadingScene : public Behaviour {
  PH_COMPONENT_TYPE(LoadingScene)
 public:
  Ref<UiImage> LoadingBar;
  float LoadingTime = 0.3f;  // fill per second; set again when the screen starts
  bool barFilled = false;
  Ref<UiText> percentageText;
  Ref<SceneObject> numText;
  Ref<SceneObject> adsText;
  bool interstitialLoaded = false;
  static int SceneNumber;
  float resultant = 0;

  // Remembers the wanted scene and loads the loading screen in its place. Callers do not wait.
  static void LoadScene(int sceneNumber);
  void goToNextScene();

  void OnStarted() override;
  void OnFrame() override;

 private:
  float fill() const { return LoadingBar ? LoadingBar->fillAmount : fill_; }
  void SetFill(float f);
  float fill_ = 0;  // the fill without a bar to show it
};

}  // namespace ph
