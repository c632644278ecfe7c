#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace ph {

class UiImage;

// The rate-the-game pop-up, offered when a scene starts (isCounterBased) unless the game was rated or the
// network is unreachable; "later" skips the next afterHowMuchIteration such starts. While it is up the game
// is paused (time scale 0) and GameManager::rateUsActive keeps the room frozen; the dimming layer behind it
// fades to half cover in its own colour. A scene that goes while it is
// up (the back key of a room) takes the pause and the flag with it.
class RateUsScript : public Behaviour {
  PH_COMPONENT_TYPE(RateUsScript)
 public:
  static Ref<RateUsScript> instance;
  Ref<UiImage> blackTexture;
  Ref<SceneObject> rateUsPopUp;
  bool isCounterBased = false;
  std::string rateUsLink;
  int afterHowMuchIteration = 4;
  static int iterationCounter;

  void ShowRateUsPopUp();
  void rateUsButton();
  void WillRateUsLaterButton();
  void HideRateUs();

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void TweenDim(float alpha, std::function<void()> done);
  bool showing_ = false;  // this pop-up raised rateUsActive
};

}  // namespace ph
