#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// The advertising-consent panel, shown until the player has answered ("ConsentSet" 1 accepted, 0 declined),
// and its privacy panel. Either answer, and every later start, initialises the ads.
class ConcentAndPolicy : public Behaviour {
  PH_COMPONENT_TYPE(ConcentAndPolicy)
 public:
  Ref<SceneObject> consentPanel;
  Ref<SceneObject> privacyPanel;

  void Accept();
  void Decline();
  void ShowPrivacy();
  void PrivacyOkay();

  void OnStarted() override;

 private:
  void Answer(int consent);
};

}  // namespace ph
