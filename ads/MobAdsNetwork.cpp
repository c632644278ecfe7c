/*
 * Loads the banner, interstitial and rewarded ads through AdsService and keeps the last two
 * supplied. InitializeAds starts the chain: the service's answer triggers the first loads, a
 * closed ad leads straight to the next load, and a failed load leads to one after a pause. The ad
 * objects are static while their handlers capture this component, so OnDestroyed releases the ads
 * along with it. A rewarded show answers through a pair of actions that are cleared before either
 * one runs.
 */
#include "ads/MobAdsNetwork.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/StorePage.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"
#include "progress/PreferenceKeys.h"

namespace ph {

PH_DEFINE_COMPONENT(MobAdsNetwork, Behaviour, BannerID, RewardedVideoId, PackageName, InterstitialIds,
                    interstitialCounter, initialized, bannerUsed, intersitialUsed, rewardedAdUsed, consentSet,
                    initializedCalled)
PH_DEFINE_METHODS(MobAdsNetwork, PH_METHOD(MobAdsNetwork, InitializeAds), PH_METHOD(MobAdsNetwork, showBanner),
                  PH_METHOD(MobAdsNetwork, HideBanner), PH_METHOD(MobAdsNetwork, ShowInterstitial),
                  PH_METHOD(MobAdsNetwork, RateUs))

PH_RUN_STATIC_UNSHOWN(std::unique_ptr<BannerView>, MobAdsNetwork::bannerView);
PH_RUN_STATIC_UNSHOWN(std::unique_ptr<InterstitialAd>, MobAdsNetwork::interstitial);
PH_RUN_STATIC_UNSHOWN(std::unique_ptr<RewardedAd>, MobAdsNetwork::rewardedAd);
PH_RUN_STATIC(std::string, MobAdsNetwork::outputMessage);
PH_RUN_STATIC(Ref<MobAdsNetwork>, MobAdsNetwork::instance);

namespace {
// What the ads service was asked and what it shows, in every state snapshot.
[[maybe_unused]] const bool kAdsInSnapshots =
    RunState::Add("AdsService.state", {}, [](nlohmann::json& out) { out = AdsService::Current().DescribeState(); });
}  // namespace

void MobAdsNetwork::OnCreated() {
  // A later copy returns before it touches instance, which is how OnDestroyed can tell it from the
  // owner.
  if (instance && instance.get() != this) {
    world().Destroy(&sceneObject());
    return;
  }
  world().DontDestroyOnLoad(&sceneObject());
  instance = this;
}

void MobAdsNetwork::OnStarted() {
  if (instance.get() != this || initialized) return;
  // An empty PackageName is only reported: the ads work without it, as RateUs alone uses it.
  if (PackageName.empty())
    LogError("Enter a valid package name in inspector view!");
  else
    Log("Package Name IS :" + PackageName);
}

void MobAdsNetwork::OnDestroyed() {
  // The ads are static and belong to the registered instance, so a duplicate being destroyed must
  // not release them.
  if (instance.get() != this) return;
  // The ads' handlers reach this object; they go with it.
  bannerView.reset();
  interstitial.reset();
  rewardedAd.reset();
  successAction = failAction = nullptr;
}

void MobAdsNetwork::InitializeAds() {
  if (initialized || initializedCalled) return;
  // Set before the service is asked, so a second call made while the answer is pending cannot
  // initialise twice; initialized itself changes only in OnInitialized.
  initializedCalled = true;
  PreferencesStore& prefs = PreferencesStore::Shared();
  // A missing key counts as no consent; only a stored 1 grants it.
  bool consent = prefs.HasKey(PreferenceKeys::ConsentSet) && prefs.GetInt(PreferenceKeys::ConsentSet) == 1;
  AdsService& ads = AdsService::Current();
  ads.SetMediatedNetworkConsent("AppLovin", consent);
  ads.Initialize([this](const AdsInitStatus&) { OnInitialized(); }, this);
}

void MobAdsNetwork::OnInitialized() {
  initialized = true;
  if (intersitialUsed) LoadInterstitial(0);
  if (bannerUsed) loadBanner();
  if (rewardedAdUsed) CreateAndLoadRewardedAd();
  // Matches the id 0 requested above: the next LoadInterstitial() steps to 1, or back to 0 when
  // there is only one id.
  interstitialCounter = 0;
  AdsService::Current().SetPauseWhileShowing(true);
}

AdRequest MobAdsNetwork::CreateAdRequest() const {
  AdRequest request;
  request.AddKeyword("game");
  // Read anew for each request, so a changed setting applies from the next load on. The mediated
  // network's consent is different: it is passed once, in InitializeAds.
  if (PreferencesStore::Shared().GetInt(PreferenceKeys::ConsentSet) != 1) request.AddExtra("npa", "1");
  return request;
}

// Banner ---------------------------------------------------------------------------------------------------------

void MobAdsNetwork::showBanner() {
  if (bannerView) bannerView->Show();
}

void MobAdsNetwork::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void MobAdsNetwork::loadBanner() {
  // Released first, because the assignment alone would create the new banner while the old one
  // still exists. The interstitial and rewarded loads do the same.
  bannerView.reset();
  bannerView = AdsService::Current().CreateBanner(BannerID, AdSize::SmartBanner, AdPosition::Top);
  bannerView->onAdLoaded.Add([] { Log("HandleAdLoaded event received"); }, this);
  bannerView->onAdFailedToLoad.Add(
      [](const AdError& e) { Log("HandleFailedToReceiveAd event received with message: " + e.message); }, this);
  bannerView->onAdOpening.Add([] { Log("HandleAdOpened event received"); }, this);
  bannerView->onAdClosed.Add([] { Log("HandleAdClosed event received"); }, this);
  bannerView->onAdLeavingApplication.Add([] { Log("HandleAdLeftApplication event received"); }, this);
  bannerView->LoadAd(CreateAdRequest());
}

// Interstitial ---------------------------------------------------------------------------------------------------

void MobAdsNetwork::ShowInterstitial() {
  // Does nothing unless a loaded ad is at hand. The close event, not this call, starts the next
  // load.
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void MobAdsNetwork::LoadInterstitial(int id) {
  if (InterstitialIds.empty()) {
    // Without an id the rotation has nothing to turn to.
    if (!warnedNoInterstitialIds_) LogWarning("No interstitial unit ids set: no interstitial is loaded");
    warnedNoInterstitialIds_ = true;
    return;
  }
  // An index out of range falls back to the rotation. The list is not empty here, so the rotation
  // passes back a valid index and the two overloads cannot call each other endlessly.
  if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
    LoadInterstitial();
    return;
  }
  interstitial.reset();
  interstitial = AdsService::Current().CreateInterstitial(InterstitialIds[static_cast<size_t>(id)]);
  interstitial->onAdLoaded.Add(
      [this] {
        // A fill ends the run of failures, so the next failed load waits kFirstRetrySeconds again.
        interstitialRetry_ = 0;
        Log("HandleInterstitialLoaded event received");
      },
      this);
  interstitial->onAdFailedToLoad.Add([this](const AdError& e) { HandleInterstitialFailedToLoad(e); }, this);
  interstitial->onAdOpening.Add([] { Log("HandleInterstitialOpened event received"); }, this);
  interstitial->onAdClosed.Add([this] { HandleInterstitialClosed(); }, this);
  interstitial->onAdLeavingApplication.Add([] { Log("HandleInterstitialLeftApplication event received"); }, this);
  interstitial->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
  if (InterstitialIds.empty()) {
    LoadInterstitial(0);  // warns once, loads nothing
    return;
  }
  // From its initial -1 the first step gives 0. With three ids the counter goes on to 1 and 2,
  // then 3 wraps to 0; a stored value far outside the list also lands on 0.
  ++interstitialCounter;
  if (interstitialCounter < 0 || interstitialCounter >= static_cast<int>(InterstitialIds.size()))
    interstitialCounter = 0;
  LoadInterstitial(interstitialCounter);
}

// Silences a spent ad, so that no later event from it can schedule another load. The object itself
// stays until the next load replaces it.
void MobAdsNetwork::RemoveInterstitialEvents() {
  if (!interstitial) return;
  interstitial->onAdLoaded.RemoveAll(this);
  interstitial->onAdFailedToLoad.RemoveAll(this);
  interstitial->onAdOpening.RemoveAll(this);
  interstitial->onAdClosed.RemoveAll(this);
  interstitial->onAdLeavingApplication.RemoveAll(this);
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const AdError& error) {
  Log("HandleInterstitialFailedToLoad event received with message: " + error.message);
  RemoveInterstitialEvents();
  // The next id, after a pause: a failing network is not asked again and again within a frame or two.
  interstitialRetry_ = NextRetry(interstitialRetry_);
  // Raising the generation makes any retry already waiting stale, so only the newest one loads.
  StartTask(RetryInterstitial(interstitialRetry_, ++interstitialRetryGeneration_));
}

void MobAdsNetwork::HandleInterstitialClosed() {
  Log("HandleInterstitialClosed event received");
  RemoveInterstitialEvents();
  ++interstitialRetryGeneration_;  // a retry still waiting would load a second one
  LoadInterstitial();
}

TimedTask MobAdsNetwork::RetryInterstitial(double seconds, int generation) {
  co_await WaitRealSeconds(seconds);
  // The task holds the generation it was started with. If a later failure or a close raised the
  // counter during the wait, it ends here without loading.
  if (generation == interstitialRetryGeneration_) LoadInterstitial();
}

// Rewarded -------------------------------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
  rewardedAd.reset();
  rewardedAd = AdsService::Current().CreateRewarded(RewardedVideoId);
  rewardedAd->onAdLoaded.Add(
      [this] {
        rewardedRetry_ = 0;
        Log("RewardedAdLoaded event received");
      },
      this);
  rewardedAd->onAdFailedToLoad.Add([this](const AdError& e) { HandleRewardedFailedToLoad(e); }, this);
  rewardedAd->onAdOpening.Add([] { Log("RewardedAdOpening event received"); }, this);
  rewardedAd->onAdFailedToShow.Add([this](const AdError& e) { HandleRewardedFailedToShow(e); }, this);
  // When the reward comes before the close, OnSuccess clears both actions, so the failure answer
  // sent on closing finds nothing to run.
  rewardedAd->onUserEarnedReward.Add([this](const AdReward&) { OnSuccess(); }, this);
  rewardedAd->onAdClosed.Add([this] { HandleRewardedClosed(); }, this);
  rewardedAd->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::RemoveRewardedEvents() {
  if (!rewardedAd) return;
  rewardedAd->onAdLoaded.RemoveAll(this);
  rewardedAd->onAdFailedToLoad.RemoveAll(this);
  rewardedAd->onAdOpening.RemoveAll(this);
  rewardedAd->onAdFailedToShow.RemoveAll(this);
  rewardedAd->onUserEarnedReward.RemoveAll(this);
  rewardedAd->onAdClosed.RemoveAll(this);
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail, Object* owner) {
  // Wraps an action in a check made when it is called, not now. The owned flag tells "no owner
  // given", where the action may run at any time, from "owner since destroyed", where the
  // reference has become empty and the action is skipped. An empty function is skipped as well.
  auto guarded = [owned = owner != nullptr, alive = Ref<Object>(owner)](std::function<void()> action) {
    return [owned, alive, action = std::move(action)] {
      if ((owned && !alive) || !action) return;
      action();
    };
  };
  successAction = guarded(std::move(Success));
  failAction = guarded(std::move(Fail));
  // With no ad, or one not loaded yet, Fail runs before this call returns, so callers must be
  // ready for an immediate answer.
  if (!rewardedAd) {
    RunAction(false);
    return;
  }
  if (rewardedAd->IsLoaded()) {
    rewardedAd->Show();
  } else {
    RunAction(false);
    Log("Rewarded ad is not ready yet");
  }
}

// Runs one of the two actions, once: whichever comes first of reward, failure or close ends the show's answer.
void MobAdsNetwork::RunAction(bool success) {
  // Copied out and cleared before the call: an action may itself call ShowRewardedAd, and clearing
  // afterwards would wipe the new pair.
  std::function<void()> action = success ? successAction : failAction;
  successAction = failAction = nullptr;
  if (action) action();
}

void MobAdsNetwork::OnSuccess() { RunAction(true); }

void MobAdsNetwork::HandleRewardedFailedToShow(const AdError& error) {
  RemoveRewardedEvents();
  RunAction(false);
  CreateAndLoadRewardedAd();
  Log("RewardedAdFailedToShow event received with message: " + error.message);
}

void MobAdsNetwork::HandleRewardedClosed() {
  RemoveRewardedEvents();
  // Closed before the end: the caller hears that it failed instead of waiting on an answer that never comes.
  RunAction(false);
  // Makes a waiting retry stale, since the load below already fetches the next ad.
  ++rewardedRetryGeneration_;
  CreateAndLoadRewardedAd();
  Log("RewardedAdClosed event received");
}

void MobAdsNetwork::HandleRewardedFailedToLoad(const AdError& error) {
  RemoveRewardedEvents();
  rewardedRetry_ = NextRetry(rewardedRetry_);
  // The same scheme as for interstitials, with its own pause and generation, so failures of one
  // format do not slow or cancel the other.
  StartTask(RetryRewarded(rewardedRetry_, ++rewardedRetryGeneration_));
  Log("RewardedAdFailedToLoad event received with message: " + error.message);
}

TimedTask MobAdsNetwork::RetryRewarded(double seconds, int generation) {
  co_await WaitRealSeconds(seconds);
  if (generation == rewardedRetryGeneration_) CreateAndLoadRewardedAd();
}

// Successive failures wait 1, 2, 4, 8, 16, 32 and then 60 seconds, as doubling 32 gives 64 and is
// capped. The 0 left by a fill starts again at 1.
double MobAdsNetwork::NextRetry(double previous) {
  return previous <= 0 ? kFirstRetrySeconds : std::min(previous * 2, kMaxRetrySeconds);
}

// Store ----------------------------------------------------------------------------------------------------------

void MobAdsNetwork::RateUs() { OpenStorePage(PackageName); }

}  // namespace ph
