#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// An icon slot on an object with a UiImage and a UiButton: hidden until the fetcher's ad with the id
// `indexOfAd` is active and ready, checked about once a second, then shown for the rest of its life; a tap
// opens that ad. Deactivating the slot stops its checks; enabling it again resumes them.
class TSIconAds : public Behaviour {
  PH_COMPONENT_TYPE(TSIconAds)
 public:
  int indexOfAd = 0;
  bool showingAd = false;
  int tempIndex = 0;

  TimedTask CheckForIconAd();
  TimedTask WaitForAdsToBeFetched();
  void ShowAdIcon();
  void onclick();

  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  bool clickAdded_ = false;
};

}  // namespace ph
