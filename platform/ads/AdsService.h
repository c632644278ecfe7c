#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Object.h"

namespace ph {

// What an ad request carries: keywords, and extra key-value parameters such as "npa" = "1" (non-personalised
// ads only).
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
  AdRequest& AddKeyword(std::string keyword);
  AdRequest& AddExtra(std::string key, std::string value);
};

// Error codes as mobile ads services number them.
enum class AdErrorCode { Internal = 0, InvalidRequest = 1, Network = 2, NoFill = 3 };

struct AdError {
  AdErrorCode code = AdErrorCode::Internal;
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdsInitStatus {
  std::map<std::string, bool> adapters;  // mediation adapter name -> ready
};

enum class AdFormat { Banner, Interstitial, Rewarded };
// Banner sizes in density-independent pixels: 320x50, the screen's width by 50 to 90, 300x250, 728x90.
enum class AdSize { Banner, SmartBanner, MediumRectangle, Leaderboard };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

const char* AdFormatName(AdFormat f);
const char* AdSizeName(AdSize s);
const char* AdPositionName(AdPosition p);

class AdsService;

// What every ad object has: its unit, a load, and the events of its life. Events are raised on the frame loop
// (in AdsService::Pump, once per frame after input and before behaviours), never inside the call that caused
// them. Handlers are added and removed one by one (Event::Add returns the key for Remove). A handler may
// load, show or destroy this ad or another one; destroying an ad object drops whatever it had not yet
// delivered. Handlers are not checked for liveness: a behaviour removes its handlers when it goes, or
// captures a Ref and checks it.
class AdObject {
 public:
  virtual ~AdObject();
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  // Asks for an ad; onAdLoaded or onAdFailedToLoad follows on a later frame.
  void LoadAd(const AdRequest& request);
  // Makes the object inert at once: off the screen, nothing more delivered. The destructor does it too.
  void Destroy();
  bool destroyed() const;

  Event<> onAdLoaded;
  Event<const AdError&> onAdFailedToLoad;
  Event<> onAdOpening;  // it covers the screen (a full-screen ad), or the player tapped it (a banner)
  Event<> onAdClosed;
  Event<> onAdLeavingApplication;  // the player tapped the ad itself

 protected:
  AdObject(AdsService& service, AdFormat format, std::string unitId);
  AdsService* service() const;

 private:
  friend class AdsService;
  friend class FullScreenAd;
  std::weak_ptr<AdsService*> service_;
  AdFormat format_;
  std::string unitId_;
  long id_ = 0;
};

// A banner: shown from the moment it has loaded unless hidden, as mobile banners are.
class BannerView : public AdObject {
 public:
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  void Show();
  void Hide();

 private:
  friend class AdsService;
  BannerView(AdsService& s, std::string unitId, AdSize size, AdPosition position)
      : AdObject(s, AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}
  AdSize size_;
  AdPosition position_;
};

// A full-screen ad shows once per load: after it closes, IsLoaded is false until the next load.
class FullScreenAd : public AdObject {
 public:
  bool IsLoaded() const;
  // Covers the screen: onAdOpening, later onAdClosed; or onAdFailedToShow when it is not loaded or another
  // full-screen ad is showing.
  void Show();

  Event<const AdError&> onAdFailedToShow;

 protected:
  using AdObject::AdObject;
};

class InterstitialAd : public FullScreenAd {
 private:
  friend class AdsService;
  InterstitialAd(AdsService& s, std::string unitId) : FullScreenAd(s, AdFormat::Interstitial, std::move(unitId)) {}
};

// Grants its reward (onUserEarnedReward, before onAdClosed) only when watched to the end.
class RewardedAd : public FullScreenAd {
 public:
  Event<const AdReward&> onUserEarnedReward;

 private:
  friend class AdsService;
  RewardedAd(AdsService& s, std::string unitId) : FullScreenAd(s, AdFormat::Rewarded, std::move(unitId)) {}
};

// A mobile-ads service client. Frame-loop thread only.
//   AdsService& ads = AdsService::Current();
//   ads.Initialize([this] { ... }, this);
//   interstitial_ = ads.CreateInterstitial(id);
//   interstitial_->onAdClosed.Add([this] { ... }, this);
//   interstitial_->LoadAd(AdRequest().AddKeyword("game").AddExtra("npa", "1"));
//   if (interstitial_->IsLoaded()) interstitial_->Show();
// Every load is logged at debug level (--verbose) with its unit, keywords and extras, and kept for DescribeState.
class AdsService {
 public:
  AdsService();
  virtual ~AdsService();
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  // `done` runs once initialisation completes, on a later frame; not at all if `owner` is destroyed first.
  void Initialize(std::function<void(const AdsInitStatus&)> done, Object* owner = nullptr);
  bool initialized() const { return initialized_; }
  // The consent flag handed to one mediated ad network (true: the player agreed to personalised ads).
  void SetMediatedNetworkConsent(const std::string& network, bool consent);
  // The phone option that pauses the game while a full-screen ad shows; kept and reported, nothing more.
  void SetPauseWhileShowing(bool pause);

  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId);

  // Once per frame (FrameServices): the service's own work, then the events due.
  void Pump();
  // Requests made, what each ad is doing, what shows: for state snapshots.
  nlohmann::json DescribeState() const;

  struct RequestRecord {
    long adId;
    AdFormat format;
    std::string unitId;
    AdRequest request;
  };
  const std::vector<RequestRecord>& requests() const { return requests_; }

  // The service last installed and still there (FrameServices installs its own at every frame); without one,
  // every load fails with no fill.
  static AdsService& Current();
  static void Install(AdsService& service);  // not owned; it leaves when destroyed
  static void Uninstall(AdsService& service);

 protected:
  enum class AdState { Idle, Loading, Loaded, FailedToLoad, Showing, Used };
  struct Slot {
    long id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Top;
    AdState state = AdState::Idle;
    bool visible = true;  // banners
    int loads = 0;
  };

  // What a service does; each is called on the frame loop and answers later through the calls below.
  virtual void OnInitialize() = 0;                              // call CompleteInitialization when done
  virtual void OnLoad(Slot& ad, const AdRequest& request) = 0;  // call Loaded or FailedToLoad
  virtual void OnShow(Slot& ad) = 0;  // full-screen: call Opened, later Closed (and EarnedReward)
  virtual void OnBannerVisibility(Slot& /*ad*/) {}
  virtual void OnDestroy(Slot& /*ad*/) {}
  virtual void OnFrame() {}
  virtual void Describe(nlohmann::json& /*state*/) const {}
  virtual const char* Name() const = 0;

  void CompleteInitialization(AdsInitStatus status);
  void Loaded(long id);
  void FailedToLoad(long id, AdError error);
  void Opened(long id);
  void Closed(long id);
  void LeftApplication(long id);
  void EarnedReward(long id, AdReward reward);
  void FailedToShow(long id, AdError error);

  Slot* FindSlot(long id);
  const std::map<long, Slot>& slots() const { return slots_; }
  static const char* StateName(AdState s);

 private:
  friend class AdObject;
  friend class BannerView;
  friend class FullScreenAd;
  enum class EventKind { Loaded, FailedToLoad, Opening, Closed, LeftApplication, FailedToShow, Reward };
  struct Pending {
    long id;
    EventKind kind;
    AdError error;
    AdReward reward;
  };
  struct InitWaiter {
    std::function<void(const AdsInitStatus&)> done;
    Ref<Object> owner;
    bool hasOwner;
  };

  long Register(AdObject& ad, AdSize size, AdPosition position);
  void Load(AdObject& ad, const AdRequest& request);
  void Show(FullScreenAd& ad);
  void SetBannerVisible(BannerView& ad, bool visible);
  void Forget(long id);
  void Raise(long id, EventKind kind, AdError error = {}, AdReward reward = {});
  void Deliver(const Pending& p);

  std::shared_ptr<AdsService*> self_;
  std::map<long, Slot> slots_;
  std::map<long, AdObject*> objects_;
  std::vector<Pending> pending_;
  std::vector<InitWaiter> initWaiters_;
  std::vector<AdsInitStatus> initDone_;
  std::vector<RequestRecord> requests_;
  std::map<std::string, bool> consent_;
  bool initialized_ = false;
  bool initStarted_ = false;
  bool pauseWhileShowing_ = false;
  long nextId_ = 0;
};

// Records what the game asks and answers only when told: for tests. Loads stay open until Fill or Fail;
// a show opens at once and stays until Close or Finish.
class RecordingAdsService : public AdsService {
 public:
  // Answers the open load of every ad of `format` (delivered by the next Pump).
  void FillAll(AdFormat format);
  void FailAll(AdFormat format, AdError error = {AdErrorCode::NoFill, "No fill"});
  void FinishInitialization();
  // The full-screen ad showing: closed early, or watched to the end (a rewarded one grants first).
  void CloseShowing();
  void FinishShowing(AdReward reward = {"reward", 1});
  bool initializeCalled = false;
  std::vector<std::string> calls;  // "load interstitial UNIT", "show rewarded UNIT", "hide banner UNIT", ...

 protected:
  void OnInitialize() override;
  void OnLoad(Slot& ad, const AdRequest& request) override;
  void OnShow(Slot& ad) override;
  void OnBannerVisibility(Slot& ad) override;
  void OnDestroy(Slot& ad) override;
  const char* Name() const override { return "recording"; }

 private:
  long showing_ = 0;
};

}  // namespace ph
