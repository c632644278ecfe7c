/*
 * Keeps the books between the game's ad objects and the ads service installed last. An ad object
 * reaches its service through a weak link, and its state lives in a slot there under the same id.
 * Loads and shows are checked against that state, then passed to the service's virtual hooks. The
 * answers, such as Loaded or Closed, update the slot at once but only queue the event. Pump then
 * delivers the queue to the objects still registered. A fallback service refuses every load, and a
 * recording one answers on demand.
 */
#include "platform/ads/AdsService.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Log.h"

namespace ph {

AdRequest& AdRequest::AddKeyword(std::string keyword) {
  keywords.push_back(std::move(keyword));
  return *this;
}

AdRequest& AdRequest::AddExtra(std::string key, std::string value) {
  // A repeated key replaces its value: "npa" = "1" followed by "npa" = "0" leaves "0". Keywords,
  // in contrast, keep duplicates.
  extras[std::move(key)] = std::move(value);
  return *this;
}

const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "?";
}

const char* AdSizeName(AdSize s) {
  switch (s) {
    case AdSize::Banner:
      return "Banner";
    case AdSize::SmartBanner:
      return "SmartBanner";
    case AdSize::MediumRectangle:
      return "MediumRectangle";
    case AdSize::Leaderboard:
      return "Leaderboard";
  }
  return "?";
}

const char* AdPositionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return "Top";
    case AdPosition::Bottom:
      return "Bottom";
    case AdPosition::TopLeft:
      return "TopLeft";
    case AdPosition::TopRight:
      return "TopRight";
    case AdPosition::BottomLeft:
      return "BottomLeft";
    case AdPosition::BottomRight:
      return "BottomRight";
    case AdPosition::Center:
      return "Center";
  }
  return "?";
}

// Ad objects ----------------------------------------------------------------------------------------------------

AdObject::AdObject(AdsService& service, AdFormat format, std::string unitId)
    : service_(service.self_), format_(format), unitId_(std::move(unitId)) {}

AdObject::~AdObject() { Destroy(); }

AdsService* AdObject::service() const {
  // The link points to a small shared cell holding the service's address, and the service owns
  // that cell. Once the service is gone the lock fails, so an ad that outlives it becomes inert
  // instead of following a dangling pointer.
  auto s = service_.lock();
  return s ? *s : nullptr;
}

void AdObject::LoadAd(const AdRequest& request) {
  if (AdsService* s = service()) s->Load(*this, request);
}

void AdObject::Destroy() {
  AdsService* s = service();
  // Cut before Forget, so the object already counts as destroyed while the service's OnDestroy
  // runs. A second call, such as the destructor's after an explicit Destroy, finds no service and
  // does nothing.
  service_.reset();
  if (s) s->Forget(id_);
}

bool AdObject::destroyed() const { return service() == nullptr; }

void BannerView::Show() {
  if (AdsService* s = service()) s->SetBannerVisible(*this, true);
}

void BannerView::Hide() {
  if (AdsService* s = service()) s->SetBannerVisible(*this, false);
}

bool FullScreenAd::IsLoaded() const {
  AdsService* s = service();
  const AdsService::Slot* slot = s ? s->FindSlot(id_) : nullptr;
  // Reads the slot and not the events, so it can turn true before Pump has delivered onAdLoaded.
  return slot && slot->state == AdsService::AdState::Loaded;
}

void FullScreenAd::Show() {
  if (AdsService* s = service()) s->Show(*this);
}

// Service -------------------------------------------------------------------------------------------------------

namespace {
// Without a service nothing ever fills.
class NoAdsService : public AdsService {
 protected:
  void OnInitialize() override { CompleteInitialization({}); }
  void OnLoad(Slot& ad, const AdRequest&) override { FailedToLoad(ad.id, {AdErrorCode::NoFill, "No ads in this run"}); }
  void OnShow(Slot& ad) override { FailedToShow(ad.id, {AdErrorCode::Internal, "No ads in this run"}); }
  const char* Name() const override { return "none"; }
};

// Installed ones, the current one last; each leaves when it is uninstalled or destroyed.
std::vector<AdsService*>& Installed() {
  static std::vector<AdsService*> installed;
  return installed;
}

std::string DescribeRequest(const AdRequest& r) {
  std::ostringstream out;
  out << "keywords [";
  for (size_t i = 0; i < r.keywords.size(); ++i) out << (i ? ", " : "") << r.keywords[i];
  out << "] extras {";
  bool first = true;
  for (const auto& [k, v] : r.extras) {
    out << (first ? "" : ", ") << k << " = " << v;
    first = false;
  }
  out << "}";
  return out.str();
}
}  // namespace

AdsService& AdsService::Current() {
  static NoAdsService fallback;
  return Installed().empty() ? fallback : *Installed().back();
}

void AdsService::Install(AdsService& s) {
  // Removing first keeps one entry per service and moves it to the end: with A, B installed,
  // installing A again gives B, A and makes A current. When A leaves, B takes over.
  Uninstall(s);
  Installed().push_back(&s);
}

void AdsService::Uninstall(AdsService& s) {
  auto& v = Installed();
  v.erase(std::remove(v.begin(), v.end(), &s), v.end());
}

AdsService::AdsService() : self_(std::make_shared<AdsService*>(this)) {}

AdsService::~AdsService() { Uninstall(*this); }

void AdsService::Initialize(std::function<void(const AdsInitStatus&)> done, Object* owner) {
  // hasOwner tells a call made without an owner, which always runs, from one whose owner has since
  // been destroyed; the Ref is empty in both cases.
  if (done) initWaiters_.push_back({std::move(done), Ref<Object>(owner), owner != nullptr});
  if (initialized_) {
    // Pump runs waiters only when a status is queued, so an empty one is added to wake this
    // caller.
    initDone_.push_back({});  // later callers hear at the next frame, as the first did
    return;
  }
  if (initStarted_) return;
  initStarted_ = true;
  Log(std::string("Ads: initialising (") + Name() + " service)");
  OnInitialize();
}

void AdsService::SetMediatedNetworkConsent(const std::string& network, bool consent) {
  consent_[network] = consent;
  Log("Ads: consent for " + network + " is " + (consent ? "given" : "not given"));
}

void AdsService::SetPauseWhileShowing(bool pause) { pauseWhileShowing_ = pause; }

std::unique_ptr<BannerView> AdsService::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
  // Plain `new`, because the constructor is private and open to this class as a friend;
  // std::make_unique could not reach it.
  std::unique_ptr<BannerView> b(new BannerView(*this, unitId, size, position));
  Register(*b, size, position);
  return b;
}

std::unique_ptr<InterstitialAd> AdsService::CreateInterstitial(const std::string& unitId) {
  std::unique_ptr<InterstitialAd> a(new InterstitialAd(*this, unitId));
  // Size and position only fill the slot here; DescribeState reports them for banners alone.
  Register(*a, AdSize::Banner, AdPosition::Center);
  return a;
}

std::unique_ptr<RewardedAd> AdsService::CreateRewarded(const std::string& unitId) {
  std::unique_ptr<RewardedAd> a(new RewardedAd(*this, unitId));
  Register(*a, AdSize::Banner, AdPosition::Center);
  return a;
}

long AdsService::Register(AdObject& ad, AdSize size, AdPosition position) {
  // Ids start at 1 and are not reused, so 0 can stand for "no ad" and an event left over from a
  // destroyed ad cannot reach a newer one.
  long id = ++nextId_;
  ad.id_ = id;
  Slot& s = slots_[id];
  s.id = id;
  s.format = ad.format();
  s.unitId = ad.unitId();
  s.size = size;
  s.position = position;
  objects_[id] = &ad;
  return id;
}

void AdsService::Load(AdObject& ad, const AdRequest& request) {
  Slot* s = FindSlot(ad.id_);
  if (!s) return;
  LogDebug(std::string("Ads: ") + AdFormatName(s->format) + " request for unit '" + s->unitId + "', " +
           DescribeRequest(request));
  // Recorded before the check below, so a refused request counts too.
  requests_.push_back({s->id, s->format, s->unitId, request});
  if (s->state == AdState::Showing) {
    LogWarning(std::string("Ads: the ") + AdFormatName(s->format) + " '" + s->unitId +
               "' is showing; load it again after it closes");
    // Raised directly, since FailedToLoad ignores a slot that is not Loading. The slot stays
    // Showing, so the ad on screen can still close normally.
    Raise(s->id, EventKind::FailedToLoad, {AdErrorCode::InvalidRequest, "The ad is showing"});
    return;
  }
  // Set before OnLoad because a service may answer from inside it, as NoAdsService does, and an
  // answer counts only while the slot is Loading.
  s->state = AdState::Loading;
  ++s->loads;
  OnLoad(*s, request);
}

void AdsService::Show(FullScreenAd& ad) {
  Slot* s = FindSlot(ad.id_);
  if (!s) return;
  if (s->state != AdState::Loaded) {
    // The state is left alone, so a load still under way can fill afterwards.
    Raise(s->id, EventKind::FailedToShow, {AdErrorCode::Internal, "The ad is not loaded"});
    return;
  }
  // One full-screen ad at a time. The refused one stays Loaded and can be shown once the other has
  // closed.
  for (const auto& [id, other] : slots_)
    if (other.state == AdState::Showing) {
      Raise(s->id, EventKind::FailedToShow, {AdErrorCode::Internal, "Another ad is showing"});
      return;
    }
  // Set before OnShow, so that a service closing or failing within it finds the slot Showing and
  // marks it Used.
  s->state = AdState::Showing;
  OnShow(*s);
}

void AdsService::SetBannerVisible(BannerView& ad, bool visible) {
  Slot* s = FindSlot(ad.id_);
  // Slots start visible, so Show on a banner that was never hidden does not reach the service.
  if (!s || s->visible == visible) return;
  s->visible = visible;
  OnBannerVisibility(*s);
}

void AdsService::Forget(long id) {
  auto it = slots_.find(id);
  if (it == slots_.end()) return;
  // Called while the slot still exists, since the service reads it. Dropping the object's entry
  // afterwards is what silences events still queued for it.
  OnDestroy(it->second);
  slots_.erase(id);
  objects_.erase(id);
}

AdsService::Slot* AdsService::FindSlot(long id) {
  auto it = slots_.find(id);
  return it == slots_.end() ? nullptr : &it->second;
}

void AdsService::CompleteInitialization(AdsInitStatus status) {
  initialized_ = true;
  initDone_.push_back(std::move(status));
}

void AdsService::Loaded(long id) {
  // Only an open load can be answered; a late or repeated answer changes nothing and raises
  // nothing.
  if (Slot* s = FindSlot(id); s && s->state == AdState::Loading) {
    s->state = AdState::Loaded;
    Raise(id, EventKind::Loaded);
  }
}

void AdsService::FailedToLoad(long id, AdError error) {
  if (Slot* s = FindSlot(id); s && s->state == AdState::Loading) {
    s->state = AdState::FailedToLoad;
    Raise(id, EventKind::FailedToLoad, std::move(error));
  }
}

void AdsService::Opened(long id) { Raise(id, EventKind::Opening); }

void AdsService::Closed(long id) {
  // The slot is freed at once, so another ad may be shown before onAdClosed is delivered. A banner
  // is never Showing, so it keeps its state and only the event is raised.
  if (Slot* s = FindSlot(id); s && s->state == AdState::Showing) s->state = AdState::Used;
  Raise(id, EventKind::Closed);
}

void AdsService::LeftApplication(long id) { Raise(id, EventKind::LeftApplication); }

void AdsService::EarnedReward(long id, AdReward reward) { Raise(id, EventKind::Reward, {}, std::move(reward)); }

void AdsService::FailedToShow(long id, AdError error) {
  if (Slot* s = FindSlot(id); s && s->state == AdState::Showing) s->state = AdState::Used;
  Raise(id, EventKind::FailedToShow, std::move(error));
}

void AdsService::Raise(long id, EventKind kind, AdError error, AdReward reward) {
  pending_.push_back({id, kind, std::move(error), std::move(reward)});
}

void AdsService::Pump() {
  // Runs before the queues are taken, so what the service reports here is delivered in this same
  // call.
  OnFrame();
  // Initialisation first, then the ads' events, each in the order raised. What the handlers cause waits for
  // the next frame.
  auto inits = std::move(initDone_);
  // A moved-from vector has no guaranteed content; clearing makes sure handlers add to an empty
  // queue.
  initDone_.clear();
  for (const AdsInitStatus& status : inits) {
    // The waiters are taken out before any runs, so each callback runs once, and one that calls
    // Initialize again does not alter the list being walked.
    auto waiters = std::move(initWaiters_);
    initWaiters_.clear();
    for (auto& w : waiters)
      if (!w.hasOwner || w.owner) w.done(status);
  }
  auto events = std::move(pending_);
  pending_.clear();
  for (const Pending& p : events) Deliver(p);
}

void AdsService::Deliver(const Pending& p) {
  // Looked up afresh for each event, as a handler earlier in the batch may have destroyed this ad.
  auto it = objects_.find(p.id);
  if (it == objects_.end()) return;  // destroyed meanwhile
  AdObject& ad = *it->second;
  switch (p.kind) {
    case EventKind::Loaded:
      ad.onAdLoaded.Invoke();
      break;
    case EventKind::FailedToLoad:
      ad.onAdFailedToLoad.Invoke(p.error);
      break;
    case EventKind::Opening:
      ad.onAdOpening.Invoke();
      break;
    case EventKind::Closed:
      ad.onAdClosed.Invoke();
      break;
    case EventKind::LeftApplication:
      ad.onAdLeavingApplication.Invoke();
      break;
    case EventKind::FailedToShow:
      // This event exists only on full-screen ads, and the reward only on rewarded ones; for
      // another kind of ad the cast gives null and the event is dropped.
      if (auto* f = dynamic_cast<FullScreenAd*>(&ad)) f->onAdFailedToShow.Invoke(p.error);
      break;
    case EventKind::Reward:
      if (auto* r = dynamic_cast<RewardedAd*>(&ad)) r->onUserEarnedReward.Invoke(p.reward);
      break;
  }
}

const char* AdsService::StateName(AdState s) {
  switch (s) {
    case AdState::Idle:
      return "idle";
    case AdState::Loading:
      return "loading";
    case AdState::Loaded:
      return "loaded";
    case AdState::FailedToLoad:
      return "failed to load";
    case AdState::Showing:
      return "showing";
    case AdState::Used:
      return "shown";
  }
  return "?";
}

nlohmann::json AdsService::DescribeState() const {
  nlohmann::json j;
  j["service"] = Name();
  j["initialized"] = initialized_;
  j["consent"] = consent_;
  j["pauseWhileShowing"] = pauseWhileShowing_;
  j["requestCount"] = requests_.size();
  // The latest requests; the count says how many there were in all.
  nlohmann::json reqs = nlohmann::json::array();
  // With 120 requests the list starts at 70 and shows the last 50. The comparison keeps the
  // unsigned subtraction from wrapping when there are fewer.
  size_t from = requests_.size() > 50 ? requests_.size() - 50 : 0;
  for (size_t i = from; i < requests_.size(); ++i) {
    const RequestRecord& r = requests_[i];
    reqs.push_back({{"format", AdFormatName(r.format)},
                    {"unit", r.unitId},
                    {"keywords", r.request.keywords},
                    {"extras", r.request.extras}});
  }
  j["requests"] = reqs;
  nlohmann::json ads = nlohmann::json::array();
  for (const auto& [id, s] : slots_) {
    nlohmann::json a = {{"format", AdFormatName(s.format)}, {"unit", s.unitId}, {"state", StateName(s.state)}};
    if (s.format == AdFormat::Banner) {
      a["size"] = AdSizeName(s.size);
      a["position"] = AdPositionName(s.position);
      a["visible"] = s.visible;
    }
    ads.push_back(a);
  }
  j["ads"] = ads;
  // Comes last, so a service can add to the finished report or replace parts of it.
  Describe(j);
  return j;
}

// Recording -----------------------------------------------------------------------------------------------------

void RecordingAdsService::OnInitialize() {
  initializeCalled = true;
  calls.push_back("initialize");
}

void RecordingAdsService::FinishInitialization() { CompleteInitialization({{{"recording", true}}}); }

void RecordingAdsService::OnLoad(Slot& ad, const AdRequest&) {
  calls.push_back(std::string("load ") + AdFormatName(ad.format) + " " + ad.unitId);
}

void RecordingAdsService::OnShow(Slot& ad) {
  calls.push_back(std::string("show ") + AdFormatName(ad.format) + " " + ad.unitId);
  showing_ = ad.id;
  Opened(ad.id);
}

void RecordingAdsService::OnBannerVisibility(Slot& ad) {
  calls.push_back(std::string(ad.visible ? "show banner " : "hide banner ") + ad.unitId);
}

void RecordingAdsService::OnDestroy(Slot& ad) {
  calls.push_back(std::string("destroy ") + AdFormatName(ad.format) + " " + ad.unitId);
  // Forgets a destroyed ad, so a later CloseShowing raises nothing for it.
  if (showing_ == ad.id) showing_ = 0;
}

void RecordingAdsService::FillAll(AdFormat format) {
  // Loaded changes a slot's state and queues an event but neither adds nor removes slots, so
  // calling it inside this loop keeps the iteration valid.
  for (const auto& [id, s] : slots())
    if (s.format == format && s.state == AdState::Loading) Loaded(id);
}

void RecordingAdsService::FailAll(AdFormat format, AdError error) {
  for (const auto& [id, s] : slots())
    if (s.format == format && s.state == AdState::Loading) FailedToLoad(id, error);
}

void RecordingAdsService::CloseShowing() {
  if (showing_) Closed(showing_);
  showing_ = 0;
}

void RecordingAdsService::FinishShowing(AdReward reward) {
  if (!showing_) return;
  // Queued ahead of the close, because events go out in the order raised and the reward has to
  // arrive before onAdClosed. An interstitial just closes.
  if (Slot* s = FindSlot(showing_); s && s->format == AdFormat::Rewarded) EarnedReward(showing_, std::move(reward));
  CloseShowing();
}

}  // namespace ph
