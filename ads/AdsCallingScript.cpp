/*
 * Passes calls on to the shared MobAdsNetwork and keeps a tally of rewarded ads. The shared
 * instance is tested first, and without one the plain calls to it are skipped. ShowRewardedAd
 * hands over two callbacks, which lead to RewardSuccessfull and RewardFailed, and these raise a
 * counter and write it to its label.
 */
#include "ads/AdsCallingScript.h"

#include <string>

#include "ads/MobAdsNetwork.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/ui/Ui.h"

namespace ph {

PH_DEFINE_COMPONENT(AdsCallingScript, Behaviour, success, fails, successCount, failCOunt)
PH_DEFINE_METHODS(AdsCallingScript, PH_METHOD(AdsCallingScript, InitializeAds),
                  PH_METHOD(AdsCallingScript, ShowIntersitial), PH_METHOD(AdsCallingScript, ShowBanner),
                  PH_METHOD(AdsCallingScript, HideBanner), PH_METHOD(AdsCallingScript, ShowRewardedAd),
                  PH_METHOD(AdsCallingScript, RewardSuccessfull), PH_METHOD(AdsCallingScript, RewardFailed))

void AdsCallingScript::InitializeAds() {
  if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
  if (successCount) successCount->text = "0";
  if (failCOunt) failCOunt->text = "0";
}

void AdsCallingScript::ShowIntersitial() {
  if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
  if (MobAdsNetwork::instance) MobAdsNetwork::instance->showBanner();
}

void AdsCallingScript::HideBanner() {
  if (MobAdsNetwork::instance) MobAdsNetwork::instance->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
  // With no network the request counts as a failure, so the panel still shows an answer.
  if (!MobAdsNetwork::instance) return RewardFailed();
  MobAdsNetwork::instance->ShowRewardedAd([this] { RewardSuccessfull(); }, [this] { RewardFailed(); }, this);
}

void AdsCallingScript::RewardSuccessfull() {
  ++success;
  // The count goes up even when no label is set.
  if (successCount) successCount->text = std::to_string(success);
}

void AdsCallingScript::RewardFailed() {
  ++fails;
  if (failCOunt) failCOunt->text = std::to_string(fails);
}

}  // namespace ph
