#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdsService.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The game's one gateway to the ads service: initialises it once, keeps one banner, one interstitial and one
// rewarded ad loaded, and offers the game five calls (show and hide the banner, show the interstitial, show
// the rewarded ad with a success and a failure action, open the game's store page). Every request carries
// the keyword "game", and "npa" = "1" unless "ConsentSet" is 1. Lives on an object of the first scene that
// has it and survives scene changes; a later copy removes itself when created.
//
// The ad events arrive on the frame loop (AdsService::Pump); a failed load is tried again after a pause
// that doubles up to kMaxRetrySeconds of real time. The rewarded actions run at most once per show, and not
// at all once the object given as their owner is gone.
class MobAdsNetwork : public Behaviour {
  PH_COMPONENT_TYPE(MobAdsNetwork)
 public:
  static constexpr double kFirstRetrySeconds = 1;
  static constexpr double kMaxRetrySeconds = 60;

  std::string BannerID = "ca-app-pub-3940256099942544/6300978111";
  std::string RewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
  std::string PackageName;
  std::vector<std::string> InterstitialIds;
  int interstitialCounter = -1;
  static std::unique_ptr<BannerView> bannerView;
  static std::unique_ptr<InterstitialAd> interstitial;
  static std::unique_ptr<RewardedAd> rewardedAd;
  static std::string outputMessage;
  bool initialized = false;
  bool bannerUsed = true;
  bool intersitialUsed = true;
  bool rewardedAdUsed = true;
  static Ref<MobAdsNetwork> instance;
  std::function<void()> successAction, failAction;
  bool consentSet = false;
  bool initializedCalled = false;  // InitializeAds has asked the service; a second call waits for it

  void InitializeAds();
  void showBanner();
  void HideBanner();
  void ShowInterstitial();
  // Exactly one of the actions follows: Success when the ad was watched to the end, Fail when there is none
  // to show, it could not be shown or it was closed before the end. Neither runs once `owner` is destroyed.
  void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail, Object* owner = nullptr);
  void RateUs();
  void OutputMessage(const std::string& message) { outputMessage = message; }

  AdRequest CreateAdRequest() const;
  void loadBanner();
  void LoadInterstitial(int id);
  void LoadInterstitial();
  void CreateAndLoadRewardedAd();
  void RemoveRewardedEvents();
  void OnSuccess();

  // Seconds before the next try after a failed load (0: none failed since the last fill).
  double interstitialRetrySeconds() const { return interstitialRetry_; }
  double rewardedRetrySeconds() const { return rewardedRetry_; }

  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;

 private:
  void OnInitialized();
  void RemoveInterstitialEvents();
  void HandleInterstitialFailedToLoad(const AdError& error);
  void HandleInterstitialClosed();
  void HandleRewardedClosed();
  void HandleRewardedFailedToShow(const AdError& error);
  void HandleRewardedFailedToLoad(const AdError& error);
  void RunAction(bool success);
  static double NextRetry(double previous);
  TimedTask RetryInterstitial(double seconds, int generation);
  TimedTask RetryRewarded(double seconds, int generation);

  double interstitialRetry_ = 0;
  double rewardedRetry_ = 0;
  int interstitialRetryGeneration_ = 0;
  int rewardedRetryGeneration_ = 0;
  bool warnedNoInterstitialIds_ = false;
};

}  // namespace ph
