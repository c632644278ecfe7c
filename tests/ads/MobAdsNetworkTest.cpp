/*
 * Takes MobAdsNetwork through start-up, loading, showing, closing and failing without a real ad
 * network. Most tests use the driver's local ads, steered by an answer and a latency setting; the
 * rotation test uses RecordingAdsService, where the test itself says when initialisation ends and
 * when ads fill or close. Requests() turns the service's record into text, so order, unit and
 * consent extras are compared at once. Ads are requested only after InitializeAds and some stepped
 * time, since initialisation does not finish within the call.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdsCallingScript.h"
#include "ads/MobAdsNetwork.h"
#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/state/StateSnapshot.h"
#include "platform/system/Application.h"
#include "platform/ui/Ui.h"
#include "progress/PreferenceKeys.h"
#include "tests/support/TempDataFolder.h"

namespace ph::test {
namespace {

using json = nlohmann::json;

// The requests made so far, as "format unit #keyword extra=value".
std::vector<std::string> Requests() {
  // Oldest request first, so back() is the latest. An interstitial without consent reads
  // "interstitial inter-0 #game npa=1".
  std::vector<std::string> out;
  for (const auto& r : AdsService::Current().requests()) {
    std::string line = std::string(AdFormatName(r.format)) + " " + r.unitId;
    for (const auto& k : r.request.keywords) line += " #" + k;
    for (const auto& [k, v] : r.request.extras) line += " " + k + "=" + v;
    out.push_back(line);
  }
  return out;
}

class MobAdsNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.world.CreateObject("Main Camera")->AddComponent<Camera>();
  }
  void TearDown() override {
    Application::SetNetworkReachable(true);
    Assets::SetRoot("assets");
  }
  MobAdsNetwork* MakeWrapper(std::vector<std::string> interstitials = {"inter-0", "inter-1", "inter-2"}) {
    SceneObject* o = d.world.CreateObject("MobAdsNetwork");
    auto* w = o->AddComponent<MobAdsNetwork>();
    // Set before the first frame, because a wrapper without a package name logs an error.
    w->PackageName = "com.playhouse.game";
    w->InterstitialIds = std::move(interstitials);
    return w;
  }

  // Declared before the driver, so the folder is in place when the driver is made and is removed
  // after it.
  TempDataFolder data;
  HeadlessDriver d;
  RecordingAdsService recording;
};

// Uses no fixture, because each case needs a new data folder and driver for its own stored
// consent.
TEST(MobAdsNetworkConsentTest, ConsentDecidesTheMediatedFlagAndNpaOnEveryRequest) {
  struct Case {
    const char* what;
    int consentSet;  // -1: absent
    bool mediated;
    const char* extras;
  } cases[] = {{"not asked", -1, false, " npa=1"}, {"declined", 0, false, " npa=1"}, {"agreed", 1, true, ""}};
  for (const Case& c : cases) {
    TempDataFolder data;
    HeadlessDriver run;
    run.world.CreateObject("Main Camera")->AddComponent<Camera>();
    PreferencesStore& prefs = PreferencesStore::Shared();
    // -1 writes nothing, which keeps "never asked" apart from a stored 0, although both must lead
    // to the same requests.
    if (c.consentSet >= 0) prefs.SetInt(PreferenceKeys::ConsentSet, c.consentSet);
    auto* w = run.world.CreateObject("Ads")->AddComponent<MobAdsNetwork>();
    w->InterstitialIds = {"inter-0"};
    w->InitializeAds();
    // Initialisation takes 0.2 s, so 0.3 s is enough for it to finish and for the three first
    // requests to go out.
    run.StepSeconds(0.3f);
    ASSERT_TRUE(w->initialized) << c.what;
    EXPECT_EQ(run.ads.DescribeState()["consent"]["AppLovin"], c.mediated) << c.what;
    std::string extras = c.extras;
    EXPECT_EQ(Requests(), (std::vector<std::string>{"interstitial inter-0 #game" + extras,
                                                    "banner ca-app-pub-3940256099942544/6300978111 #game" + extras,
                                                    "rewarded ca-app-pub-3940256099942544/5224354917 #game" + extras}))
        << c.what;
    EXPECT_EQ(w->interstitialCounter, 0);
    EXPECT_TRUE(run.ads.DescribeState()["pauseWhileShowing"]);
    // A later change of mind reaches the next request, not the mediated flag.
    prefs.SetInt(PreferenceKeys::ConsentSet, c.consentSet == 1 ? 0 : 1);
    w->CreateAndLoadRewardedAd();
    EXPECT_EQ(Requests().back(), std::string("rewarded ca-app-pub-3940256099942544/5224354917 #game") +
                                     (c.consentSet == 1 ? " npa=1" : ""))
        << c.what;
    EXPECT_EQ(run.ads.DescribeState()["consent"]["AppLovin"], c.mediated) << c.what;
  }
}

TEST_F(MobAdsNetworkTest, InterstitialsTurnThroughTheIdsAfterEachClose) {
  d.UseAds(recording);
  MobAdsNetwork* w = MakeWrapper();
  // With banner and rewarded ads off, the recorded calls can be compared as a complete list.
  w->bannerUsed = w->rewardedAdUsed = false;
  w->InitializeAds();
  w->InitializeAds();  // before the service is done: still one initialisation
  d.Step();
  recording.FinishInitialization();
  d.Step();
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"initialize", "load interstitial inter-0"}));
  std::vector<std::string> shown;
  // Four rounds for three ids, so the last one shows the turn back to inter-0.
  for (int i = 0; i < 4; ++i) {
    recording.FillAll(AdFormat::Interstitial);
    d.Step();
    w->ShowInterstitial();
    // Read before the close, because closing moves on to the next id and replaces the ad.
    shown.push_back(MobAdsNetwork::interstitial->unitId());
    d.Step();
    recording.CloseShowing();
    d.Step();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"inter-0", "inter-1", "inter-2", "inter-0"}));
  EXPECT_EQ(MobAdsNetwork::interstitial->unitId(), "inter-1");
  EXPECT_TRUE(d.log.Contains("HandleInterstitialClosed event received"));
  EXPECT_TRUE(d.log.Contains("HandleInterstitialOpened event received"));
  // Five loads were asked for, one at the start and one after each close, but the last was never
  // filled.
  EXPECT_EQ(d.log.Count("HandleInterstitialLoaded event received"), 4);
}

TEST_F(MobAdsNetworkTest, WithoutInterstitialIdsNothingIsRequestedAndOneWarningSaysSo) {
  MobAdsNetwork* w = MakeWrapper({});
  w->InitializeAds();
  d.StepSeconds(0.3f);
  ASSERT_TRUE(w->initialized);
  // Loading without an index, with 0 and with 5 must all be harmless on an empty list, and
  // together with the start-up load they give a single warning.
  w->LoadInterstitial();
  w->LoadInterstitial(0);
  w->LoadInterstitial(5);
  w->ShowInterstitial();
  d.StepSeconds(1);
  for (const std::string& r : Requests()) EXPECT_EQ(r.find("interstitial"), std::string::npos) << r;
  EXPECT_EQ(d.log.Count("No interstitial unit ids set: no interstitial is loaded"), 1);
  EXPECT_EQ(MobAdsNetwork::interstitial, nullptr);
}

TEST_F(MobAdsNetworkTest, AFailingNetworkIsAskedAgainAfterGrowingPausesUpToTheCap) {
  d.ads.settings.answer = LocalAdsSettings::Answer::Error;
  d.ads.settings.latency = 0;
  MobAdsNetwork* w = MakeWrapper();
  w->bannerUsed = w->rewardedAdUsed = false;
  w->InitializeAds();
  // Loads at 0.2 s, then after pauses of 1, 2, 4 and 8 s (each answer comes a frame after its load).
  d.StepSeconds(16);
  std::vector<std::string> requests = Requests();
  // A failure also moves on to the next id, so the fourth try is back at inter-0. The tries fall
  // at about 0.2, 1.2, 3.2, 7.2 and 15.2 s, all within the 16 s stepped.
  EXPECT_EQ(requests, (std::vector<std::string>{"interstitial inter-0 #game npa=1", "interstitial inter-1 #game npa=1",
                                                "interstitial inter-2 #game npa=1", "interstitial inter-0 #game npa=1",
                                                "interstitial inter-1 #game npa=1"}));
  EXPECT_DOUBLE_EQ(w->interstitialRetrySeconds(), 16);
  EXPECT_EQ(
      d.log.Count("HandleInterstitialFailedToLoad event received with message: Network error (local ads set to error)"),
      5);
  d.StepSeconds(300);
  EXPECT_DOUBLE_EQ(w->interstitialRetrySeconds(), MobAdsNetwork::kMaxRetrySeconds);
  // After about 15.2 s the next tries come near 31, 63, 123, 183, 243 and 303 s, which is six more
  // by 316 s.
  EXPECT_LE(Requests().size(), 5u + 6u) << "16 + 32 + 60 + 60 + ... s between tries";
  // A fill starts the pauses over.
  d.ads.settings.answer = LocalAdsSettings::Answer::Fill;
  // One second more than the longest pause, so at least one try falls into this span and gets
  // filled.
  d.StepSeconds(61);
  EXPECT_TRUE(MobAdsNetwork::interstitial->IsLoaded());
  EXPECT_DOUBLE_EQ(w->interstitialRetrySeconds(), 0);
}

TEST_F(MobAdsNetworkTest, RewardedAdAnswersExactlyOnceWhateverHappens) {
  d.ads.settings.latency = 0;
  MobAdsNetwork* w = MakeWrapper();
  int success = 0, fail = 0;
  // Both counters run through the whole test, so after each show exactly one of them may have
  // risen by one, or neither once the owner is gone.
  auto show = [&](Object* owner = nullptr) {
    MobAdsNetwork::instance->ShowRewardedAd([&] { ++success; }, [&] { ++fail; }, owner);
  };

  show();  // before initialisation: no ad object
  EXPECT_EQ(fail, 1);
  w->InitializeAds();
  d.Step(1);
  // Raised after initialisation has begun but before the ads are requested, so the rewarded ad is
  // still loading at the next show.
  d.ads.settings.latency = 30;
  d.StepSeconds(0.25f);
  show();  // still loading
  EXPECT_EQ(fail, 2);
  EXPECT_EQ(d.log.Count("Rewarded ad is not ready yet"), 1);

  // Just past the 30 s latency, so the pending ad has arrived.
  d.StepSeconds(31);
  ASSERT_TRUE(MobAdsNetwork::rewardedAd->IsLoaded());
  d.ads.settings.latency = 0;
  // Watched to the end: success once, and a new one loads.
  show();
  d.StepSeconds(6);
  ASSERT_TRUE(d.ads.ShowingFullScreen());
  d.BackKey(true);  // the countdown is over: the back key closes it
  d.Step();
  // The key is held for one frame and then let go, so that the later presses in this test count as
  // new ones.
  d.BackKey(false);
  d.Step(3);
  EXPECT_FALSE(d.ads.ShowingFullScreen());
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 2);
  EXPECT_TRUE(d.log.Contains("RewardedAdClosed event received"));
  EXPECT_TRUE(MobAdsNetwork::rewardedAd->IsLoaded()) << "a new one is loaded after the close";

  // Closed early: no reward, and the caller hears it failed.
  show();
  // One second is too short for the countdown, so the same back key now closes the ad without a
  // reward.
  d.StepSeconds(1);
  ASSERT_TRUE(d.ads.ShowingFullScreen());
  d.BackKey(true);
  d.Step();
  d.BackKey(false);
  d.Step(3);
  EXPECT_FALSE(d.ads.ShowingFullScreen());
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 3);

  // Its owner gone before the end: nobody hears anything.
  SceneObject* scene = d.world.CreateObject("Room");
  show(scene);
  d.Step();
  // The owner is destroyed while its ad is showing, so the close that follows has nobody to answer
  // and both counters must stay as they are.
  d.world.Destroy(scene);
  d.StepSeconds(6);
  d.BackKey(true);
  d.Step();
  d.BackKey(false);
  d.Step(3);
  EXPECT_EQ(success, 1);
  EXPECT_EQ(fail, 3);
}

TEST_F(MobAdsNetworkTest, ASecondWrapperRemovesItselfAndTheFirstLivesAcrossScenes) {
  d.world.RegisterScene("A", [&](World& w) { w.CreateObject("Main Camera")->AddComponent<Camera>(); });
  d.world.RegisterScene("Menu", [&](World& w) {
    w.CreateObject("Main Camera")->AddComponent<Camera>();
    w.CreateObject("Ads")->AddComponent<MobAdsNetwork>()->PackageName = "com.playhouse.game";
  });
  ASSERT_TRUE(d.LoadScene("Menu"));
  // Kept to compare by address later: the survivor must be the very same object, not a new one in
  // its place.
  MobAdsNetwork* first = MobAdsNetwork::instance.get();
  d.Step();
  EXPECT_TRUE(d.log.Contains("Package Name IS :com.playhouse.game"));
  ASSERT_TRUE(d.LoadScene("A"));
  ASSERT_TRUE(d.LoadScene("Menu"));
  d.Step(2);
  EXPECT_EQ(MobAdsNetwork::instance.get(), first);
  EXPECT_EQ(d.world.FindObjectsOfType<MobAdsNetwork>().size(), 1u);
  // Loading the menu twice makes two wrappers, yet the name is logged once, so the second goes
  // before it reports anything.
  EXPECT_EQ(d.log.Count("Package Name IS :com.playhouse.game"), 1);
}

TEST_F(MobAdsNetworkTest, WithoutAPackageNameItSaysSoOnce) {
  d.world.CreateObject("Ads")->AddComponent<MobAdsNetwork>();
  d.Step(2);
  EXPECT_EQ(d.log.Count("Enter a valid package name in inspector view!"), 1);
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, "Enter a valid package name in inspector view!"));
}

TEST_F(MobAdsNetworkTest, TheTestPanelCountsAnswersAndSnapshotsShowTheRequests) {
  d.ads.settings.latency = 0;
  MakeWrapper();
  SceneObject* panel = d.world.CreateObject("Panel");
  auto* calling = panel->AddComponent<AdsCallingScript>();
  calling->successCount = d.world.CreateObject("Success", panel)->AddComponent<UiText>();
  calling->failCOunt = d.world.CreateObject("Fails", panel)->AddComponent<UiText>();
  calling->ShowRewardedAd();  // nothing initialised yet
  EXPECT_EQ(calling->failCOunt->text, "1");
  calling->InitializeAds();
  // Initialising from the panel sets both counts back, which clears the failure from the early
  // show.
  EXPECT_EQ(calling->failCOunt->text, "0");
  EXPECT_EQ(calling->successCount->text, "0");
  d.StepSeconds(0.5f);
  calling->HideBanner();
  d.Step();
  json state = StateSnapshot(d.world)["statics"]["AdsService.state"];
  EXPECT_EQ(state["service"], "local");
  // One interstitial, one banner and one rewarded ad. No consent is stored here, so the first
  // request carries npa=1.
  EXPECT_EQ(state["requestCount"], 3);
  EXPECT_EQ(state["requests"][0]["keywords"], json({"game"}));
  EXPECT_EQ(state["requests"][0]["extras"], json({{"npa", "1"}}));
  // Starts as false, so a snapshot without a banner fails the check as well.
  bool bannerHidden = false;
  for (const json& ad : state["ads"])
    if (ad["format"] == "banner") bannerHidden = ad["visible"] == false;
  EXPECT_TRUE(bannerHidden);
  calling->ShowRewardedAd();
  d.StepSeconds(6);
  d.BackKey(true);
  d.Step();
  d.BackKey(false);
  d.Step(2);
  EXPECT_EQ(calling->successCount->text, "1");
  EXPECT_EQ(calling->failCOunt->text, "0");
}

}  // namespace
}  // namespace ph::test
