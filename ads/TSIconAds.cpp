/*
 * Polls the icon fetcher until this slot's ad is ready, then puts its sprite on the image and lets
 * the button open it. OnEnabled hides the slot and starts a loop that launches a short check each
 * second; a successful check calls ShowAdIcon, which sets showingAd and so ends the loop. The ad
 * is kept as an index into the fetcher's list.
 */
#include "ads/TSIconAds.h"

#include <algorithm>

#include "ads/ServerIconAD.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"

namespace ph {

PH_DEFINE_COMPONENT(TSIconAds, Behaviour, indexOfAd, showingAd, tempIndex)
PH_DEFINE_METHODS(TSIconAds, PH_METHOD(TSIconAds, onclick))

void TSIconAds::OnEnabled() {
  // Without this, enabling a filled slot again would hide it, and the loop would end at once
  // because showingAd is already set.
  if (showingAd) return;
  if (auto* image = sceneObject().GetComponent<UiImage>()) image->SetEnabled(false);
  if (auto* button = sceneObject().GetComponent<UiButton>()) button->SetEnabled(false);
  StartTask(CheckForIconAd());
}

void TSIconAds::OnDestroyed() {
  if (auto* button = sceneObject().GetComponent<UiButton>()) button->onClick.RemoveAll(this);
}

TimedTask TSIconAds::CheckForIconAd() {
  while (!showingAd) {
    StartTask(WaitForAdsToBeFetched());
    co_await WaitSeconds(1);
  }
}

TimedTask TSIconAds::WaitForAdsToBeFetched() {
  co_await WaitSeconds(0.5);
  ServerIconAD* fetcher = ServerIconAD::serverAdInstance.get();
  // Tested again after the half second, as another check may have filled the slot meanwhile.
  if (showingAd || !fetcher || !fetcher->adsFetched) co_return;
  const auto& ads = fetcher->fetchedAds;
  // The first matching ad only: a list naming an id twice still gives one ad, one tap, one store page.
  auto it = std::find_if(ads.begin(), ads.end(),
                         [this](const IconAd& ad) { return ad.id == indexOfAd && ad.active && ad.ready; });
  if (it == ads.end()) co_return;
  tempIndex = static_cast<int>(it - ads.begin());
  ShowAdIcon();
}

void TSIconAds::ShowAdIcon() {
  ServerIconAD* fetcher = ServerIconAD::serverAdInstance.get();
  if (!fetcher || tempIndex < 0 || tempIndex >= static_cast<int>(fetcher->fetchedAds.size())) return;
  const IconAd& ad = fetcher->fetchedAds[static_cast<size_t>(tempIndex)];
  if (!ad.ready) return;
  bool wasShowing = showingAd;
  showingAd = true;
  auto* image = sceneObject().GetComponent<UiImage>();
  auto* button = sceneObject().GetComponent<UiButton>();
  if (image) {
    image->sprite = ad.spriteRunTime;
    image->SetEnabled(true);
  }
  if (button) {
    // Added once per slot, so a repeated ShowAdIcon does not make one tap open the ad twice.
    if (!clickAdded_) button->onClick.Add([this] { onclick(); }, this);
    clickAdded_ = true;
    button->SetEnabled(true);
  }
  if (!wasShowing) fetcher->attachedObjects.push_back(&sceneObject());
}

void TSIconAds::onclick() {
  ServerIconAD* fetcher = ServerIconAD::serverAdInstance.get();
  if (!showingAd || !fetcher || tempIndex < 0 || tempIndex >= static_cast<int>(fetcher->fetchedAds.size())) return;
  fetcher->fetchedAds[static_cast<size_t>(tempIndex)].CallIcon();
}

}  // namespace ph
