#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

class UiText;

// A test panel that drives the ads wrapper's calls from buttons and counts the rewarded ad's answers.
class AdsCallingScript : public Behaviour {
  PH_COMPONENT_TYPE(AdsCallingScript)
 public:
  int success = 0;
  int fails = 0;
  Ref<UiText> successCount;
  Ref<UiText> failCOunt;

  void InitializeAds();
  void ShowIntersitial();
  void ShowBanner();
  void HideBanner();
  void ShowRewardedAd();
  void RewardSuccessfull();
  void RewardFailed();
};

}  // namespace ph
