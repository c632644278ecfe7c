/*
 * Drives the local ads service through a headless driver and checks which events an ad raises,
 * when, and what appears in the world meanwhile. A typical test creates an ad through
 * AdsService::Current(), attaches a Heard to its events, calls LoadAd, steps the driver past the
 * latency, shows the ad and compares the recorded strings in order. Time moves only when the
 * driver steps, so waits such as 0.4 and 0.6 seconds sit deliberately on either side of a
 * threshold. The network flag and the asset root are static state and have to be put back after a
 * test. The last test swaps in a recording service that answers on command instead of by time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ads/LocalAdsService.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/system/Application.h"
#include "platform/ui/Ui.h"
#include "tests/frontend/PixelKit.h"

namespace ph::test {

// What the room underneath sees of the input, frame by frame.
class InputProbe : public Behaviour {
  PH_COMPONENT_TYPE(InputProbe)
 public:
  int downs = 0, ups = 0, touchFrames = 0, backs = 0;
  // Adds this frame's answers to running totals, so a test can save a counter, act, and compare.
  // The touch line adds one per frame with a finger down, however many fingers there are.
  void OnFrame() override {
    const Input& in = world().input;
    downs += in.GetMouseButtonDown();
    ups += in.GetMouseButtonUp();
    touchFrames += in.touchCount() > 0;
    backs += in.GetBackKeyDown();
  }
};
PH_DEFINE_COMPONENT(InputProbe, Behaviour)

namespace {

// Everything an ad object said, in order.
struct Heard {
  std::vector<std::string> events;
  int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
  // The handlers capture this Heard by pointer, so it must neither move nor die while the ad can
  // still raise events.
  void Listen(AdObject& ad) {
    ad.onAdLoaded.Add([this] { events.push_back("loaded"); });
    ad.onAdFailedToLoad.Add([this](const AdError& e) { events.push_back("failed: " + e.message); });
    ad.onAdOpening.Add([this] { events.push_back("opening"); });
    ad.onAdClosed.Add([this] { events.push_back("closed"); });
    ad.onAdLeavingApplication.Add([this] { events.push_back("left"); });
    // The two casts are separate tests, not an else-if, so an object that is both kinds gets both
    // extra handlers.
    if (auto* f = dynamic_cast<FullScreenAd*>(&ad))
      f->onAdFailedToShow.Add([this](const AdError& e) { events.push_back("failed to show: " + e.message); });
    // The amount is cut to an integer to keep the text stable: type "reward" with amount 1 is
    // recorded as "reward reward 1".
    if (auto* r = dynamic_cast<RewardedAd*>(&ad))
      r->onUserEarnedReward.Add(
          [this](const AdReward& w) { events.push_back("reward " + w.type + " " + std::to_string(int(w.amount))); });
  }
};

// The keyword and the extra are read back word for word by the logging test and the recording
// test, so changing them here means changing those expectations too.
AdRequest GameRequest() { return AdRequest().AddKeyword("game").AddExtra("npa", "1"); }

class LocalAdsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path is built from the source directory, so the assets are found whatever directory the
    // tests run in.
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    SceneObject* cam = d.world.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    probe = d.world.CreateObject("Room")->AddComponent<InputProbe>();
    // The waits in the tests are chosen around this value: 0.4 seconds is too short for an answer,
    // 0.6 is enough.
    d.ads.settings.latency = 0.5;
  }
  // Both settings are static and outlive the fixture. Without this an offline case that stops
  // early would leave later tests offline.
  void TearDown() override {
    Application::SetNetworkReachable(true);
    Assets::SetRoot("assets");
  }
  // Tests call the service the way the game does, through Current(), but change its settings
  // through d.ads. This works because both lead to the same service here.
  AdsService& ads() { return AdsService::Current(); }
  // Asks the service for the button's rectangle and returns its centre as a point for Tap, so the
  // tests hold no button coordinates of their own.
  Vec2 CloseButton() {
    float x, y, w, h;
    d.ads.CloseButtonRect(x, y, w, h);
    return {x + w / 2, y + h / 2};
  }
  // A null result is how the tests tell that no ad of that kind is on screen, so they depend on
  // the exact object names.
  SceneObject* Overlay(const std::string& name) { return d.world.Find(name); }

  HeadlessDriver d;
  InputProbe* probe = nullptr;
};

// Runs five answers against three formats, fifteen loads in all. Refusals such as an empty unit id
// or no connection must wait for the latency just like a fill, so callers meet one timing for
// every outcome.
TEST_F(LocalAdsServiceTest, EachAnswerComesOnALaterFrameAfterItsLatency) {
  struct Case {
    const char* what;
    LocalAdsSettings::Answer answer;
    bool online;
    std::string unit;
    std::string heard;
  } cases[] = {
      {"fill", LocalAdsSettings::Answer::Fill, true, "unit-1", "loaded"},
      {"no fill", LocalAdsSettings::Answer::NoFill, true, "unit-1", "failed: No fill (local ads set to nofill)"},
      {"error", LocalAdsSettings::Answer::Error, true, "unit-1", "failed: Network error (local ads set to error)"},
      {"offline", LocalAdsSettings::Answer::Fill, false, "unit-1", "failed: Network error: no connection"},
      {"no unit", LocalAdsSettings::Answer::Fill, true, "", "failed: Invalid request: no ad unit id"},
  };
  for (const Case& c : cases) {
    d.ads.settings.answer = c.answer;
    Application::SetNetworkReachable(c.online);
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
      std::unique_ptr<AdObject> ad;
      if (format == AdFormat::Interstitial) ad = ads().CreateInterstitial(c.unit);
      if (format == AdFormat::Rewarded) ad = ads().CreateRewarded(c.unit);
      if (format == AdFormat::Banner) ad = ads().CreateBanner(c.unit, AdSize::SmartBanner, AdPosition::Top);
      // A new recorder for each load makes the comparison below exact: one event, with nothing
      // left from the previous format.
      Heard heard;
      heard.Listen(*ad);
      ad->LoadAd(GameRequest());
      EXPECT_TRUE(heard.events.empty()) << c.what << ": nothing inside the call";
      // 0.4 seconds stays under the latency of 0.5; the further 0.2 brings the total to 0.6 and
      // past it.
      d.StepSeconds(0.4f);
      EXPECT_TRUE(heard.events.empty()) << c.what << ": not before its latency";
      d.StepSeconds(0.2f);
      EXPECT_EQ(heard.events, std::vector<std::string>{c.heard}) << c.what << " " << AdFormatName(format);
      // Only full-screen ads are asked whether they are loaded, and the answer must agree with the
      // event that was heard.
      if (auto* f = dynamic_cast<FullScreenAd*>(ad.get())) {
        EXPECT_EQ(f->IsLoaded(), c.heard == "loaded") << c.what;
      }
    }
  }
}

TEST_F(LocalAdsServiceTest, SlowFillsOnlyAfterALongWait) {
  LocalAdsSettings slow;
  std::string why;
  ASSERT_TRUE(LocalAdsSettings::Parse("slow", slow, why));
  // Replaces the fixture's settings as a whole, so its latency of 0.5 gives way to the 6 seconds
  // that "slow" brings.
  d.ads.settings = slow;
  auto ad = ads().CreateRewarded("rewarded-unit");
  ad->LoadAd(GameRequest());
  d.StepSeconds(3);
  EXPECT_FALSE(ad->IsLoaded());
  // Showing too early must not cancel the request: the wait goes on, and 3 + 3.1 seconds plus one
  // frame passes the 6 seconds, after which the ad is loaded.
  ad->Show();
  d.Step();
  EXPECT_EQ(Overlay("Ads Rewarded"), nullptr) << "an ad still loading does not show";
  d.StepSeconds(3.1f);
  EXPECT_TRUE(ad->IsLoaded());
}

// The text is an answer name with an optional colon and seconds. Without the seconds, "slow" gets
// 6 and the others 0.5. Zero is allowed; an empty, negative, non-numeric or huge number is
// refused, and names are case-sensitive.
TEST(LocalAdsSettingsTest, ParsesTheAnswerAndAnOptionalLatency) {
  struct Case {
    const char* text;
    bool ok;
    LocalAdsSettings::Answer answer;
    double latency;
  } cases[] = {
      {"fill", true, LocalAdsSettings::Answer::Fill, 0.5},
      {"nofill", true, LocalAdsSettings::Answer::NoFill, 0.5},
      {"error", true, LocalAdsSettings::Answer::Error, 0.5},
      {"slow", true, LocalAdsSettings::Answer::Slow, 6},
      {"slow:10", true, LocalAdsSettings::Answer::Slow, 10},
      {"fill:0", true, LocalAdsSettings::Answer::Fill, 0},
      {"fill:", false, {}, 0},
      {"fill:-1", false, {}, 0},
      {"fill:nan", false, {}, 0},
      {"fill:1e9", false, {}, 0},
      {"Fill", false, {}, 0},
      {"", false, {}, 0},
      {"sometimes", false, {}, 0},
  };
  for (const Case& c : cases) {
    LocalAdsSettings s;
    std::string why;
    EXPECT_EQ(LocalAdsSettings::Parse(c.text, s, why), c.ok) << c.text;
    // A refused text has to come with a reason. The answer and latency columns of those rows are
    // fillers and are not compared.
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(s.answer, c.answer) << c.text;
    EXPECT_DOUBLE_EQ(s.latency, c.latency) << c.text;
  }
}

TEST_F(LocalAdsServiceTest, RequestsAreLoggedAtVerboseLevelAndDescribed) {
  // The order of creation and of loading matters: the banner is index 0 and the interstitial index
  // 1 in the "ads" and "requests" lists read below.
  auto banner = ads().CreateBanner("banner-unit", AdSize::SmartBanner, AdPosition::Top);
  auto interstitial = ads().CreateInterstitial("interstitial-unit");
  ads().SetMediatedNetworkConsent("AppLovin", false);
  // This request is built by hand without extras, so that the log line shows how an empty set is
  // written.
  banner->LoadAd(AdRequest().AddKeyword("game"));
  interstitial->LoadAd(GameRequest());
  EXPECT_TRUE(
      d.log.ContainsAt(LogLevel::Debug, "Ads: banner request for unit 'banner-unit', keywords [game] extras {}"));
  EXPECT_TRUE(d.log.ContainsAt(
      LogLevel::Debug, "Ads: interstitial request for unit 'interstitial-unit', keywords [game] extras {npa = 1}"));
  d.StepSeconds(0.6f);
  interstitial->Show();
  d.Step();
  nlohmann::json state = ads().DescribeState();
  EXPECT_EQ(state["service"], "local");
  EXPECT_EQ(state["requestCount"], 2);
  EXPECT_EQ(state["requests"][1]["unit"], "interstitial-unit");
  EXPECT_EQ(state["requests"][1]["keywords"], nlohmann::json::array({"game"}));
  EXPECT_EQ(state["requests"][1]["extras"]["npa"], "1");
  EXPECT_EQ(state["consent"]["AppLovin"], false);
  EXPECT_EQ(state["ads"][0]["state"], "loaded");
  // The banner is visible without a call to Show, since a loaded banner appears by itself, while
  // the interstitial needed one.
  EXPECT_EQ(state["ads"][0]["visible"], true);
  EXPECT_EQ(state["ads"][1]["state"], "showing");
  EXPECT_EQ(state["bannersShown"], nlohmann::json::array({"banner-unit"}));
  EXPECT_EQ(state["showing"]["format"], "interstitial");
  // One frame after Show the countdown is still running, so the ad cannot be closed yet.
  EXPECT_EQ(state["showing"]["closable"], false);
}

TEST_F(LocalAdsServiceTest, ABannerIsAStripAtItsPositionWhileLoadedAndNotHidden) {
  // The expected rectangles follow from the screen size: a strip 100 high at the top starts at 720
  // - 100 = 620, and one 640 wide on the right starts at 1280 - 640 = 640.
  struct Case {
    AdPosition position;
    AdSize size;
    float x, y, w, h;  // screen pixels, origin bottom left, on 1280 x 720
  } cases[] = {
      {AdPosition::Top, AdSize::SmartBanner, 0, 620, 1280, 100},
      {AdPosition::Bottom, AdSize::SmartBanner, 0, 0, 1280, 100},
      {AdPosition::BottomRight, AdSize::Banner, 640, 0, 640, 100},
      {AdPosition::TopLeft, AdSize::Banner, 0, 620, 640, 100},
  };
  for (const Case& c : cases) {
    auto banner = ads().CreateBanner("strip", c.size, c.position);
    Heard heard;
    heard.Listen(*banner);
    banner->LoadAd(GameRequest());
    d.Step();
    EXPECT_EQ(Overlay("Ads Banner"), nullptr) << "nothing before it has loaded";
    d.StepSeconds(0.6f);
    SceneObject* strip = d.world.FindByPath("Ads Banner/Banner strip");
    ASSERT_NE(strip, nullptr) << AdPositionName(c.position);
    float x, y, w, h;
    strip->GetComponent<UiRect>()->ScreenRect(x, y, w, h);
    EXPECT_NEAR(x, c.x, 0.5f) << AdPositionName(c.position);
    EXPECT_NEAR(y, c.y, 0.5f) << AdPositionName(c.position);
    EXPECT_NEAR(w, c.w, 0.5f) << AdPositionName(c.position);
    EXPECT_NEAR(h, c.h, 0.5f) << AdPositionName(c.position);

    // Its touches are the banner's: the interface catches them.
    Vec2 on{x + w / 2, y + h / 2};
    EXPECT_NE(d.ui.HitTest(on), nullptr);
    // A single tap yields the whole sequence of opening, leaving and closing, with no second touch
    // to come back.
    d.Tap(on);
    d.Step();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opening", "left", "closed"}));

    // Hiding takes the strip out of the world but keeps the loaded ad, so Show brings it back
    // without another LoadAd.
    banner->Hide();
    d.Step();
    EXPECT_EQ(Overlay("Ads Banner"), nullptr);
    banner->Show();
    d.Step();
    EXPECT_NE(Overlay("Ads Banner"), nullptr);
    // The next case looks the strip up by the same name and expects none before its load, so this
    // one has to be gone by then.
    banner.reset();
    d.Step();
    EXPECT_EQ(Overlay("Ads Banner"), nullptr) << "it goes with its object";
  }
}

TEST_F(LocalAdsServiceTest, ABannerOutlivesSceneChanges) {
  d.world.RegisterScene("Next", [](World& w) { w.CreateObject("Next Room"); });
  auto banner = ads().CreateBanner("strip", AdSize::SmartBanner, AdPosition::Top);
  banner->LoadAd(GameRequest());
  d.StepSeconds(0.6f);
  d.world.LoadScene("Next");
  d.Step(2);
  // Shows that the scene really changed; otherwise the banner check below would pass even if no
  // change had taken place.
  EXPECT_NE(d.world.Find("Next Room"), nullptr);
  EXPECT_NE(Overlay("Ads Banner"), nullptr);
}

TEST_F(LocalAdsServiceTest, AnInterstitialTakesAllInputAndClosesOnlyAfterItsCountdown) {
  auto ad = ads().CreateInterstitial("interstitial-unit");
  Heard heard;
  heard.Listen(*ad);
  ad->LoadAd(GameRequest());
  d.StepSeconds(0.6f);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  d.Step();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opening"}));
  ASSERT_NE(Overlay("Ads Interstitial"), nullptr);
  // Kept as a baseline, so the checks below measure only the presses made from here on.
  int downs = probe->downs;

  // The countdown runs: taps on the close button and the back key do nothing yet; the room hears none.
  d.StepSeconds(1);
  d.Tap(CloseButton());
  // The key is held for one stepped frame, so that its press is seen by whoever reads the back
  // key, and is then released.
  d.BackKey(true);
  d.Step();
  d.BackKey(false);
  d.Tap({100, 100});
  EXPECT_NE(Overlay("Ads Interstitial"), nullptr);
  EXPECT_EQ(heard.count("closed"), 0);
  // Two taps were made but one counts: the tap on the locked close button neither closes the ad
  // nor opens its link.
  EXPECT_EQ(heard.count("left"), 1) << "a tap on the card";
  EXPECT_EQ(probe->downs, downs);
  EXPECT_EQ(probe->backs, 0);

  // Together with the first second this makes more than 3.1 seconds on screen, which is past the
  // countdown.
  d.StepSeconds(2.1f);
  d.Tap(CloseButton());
  d.Step();
  EXPECT_EQ(heard.events.back(), "closed");
  EXPECT_EQ(Overlay("Ads Interstitial"), nullptr);
  EXPECT_FALSE(ad->IsLoaded()) << "shown once per load";
  // The load was used up by the first showing, so a second Show has to report a failure through
  // its event and not stay silent.
  ad->Show();
  d.Step();
  EXPECT_EQ(heard.events.back(), "failed to show: The ad is not loaded");

  // The room has its input back.
  d.Tap({100, 100});
  EXPECT_EQ(probe->downs, downs + 1);
}

// The reward comes before the close event, and only if the ad ran to its end: 5.2 seconds reaches
// it, 2 does not. Unlike the interstitial during its countdown, a rewarded ad may be left early,
// by button or back key, at the cost of the reward.
TEST_F(LocalAdsServiceTest, ARewardedAdGrantsOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* what;
    float watch;  // seconds before it is closed
    bool backKey;
    std::vector<std::string> heard;
  } cases[] = {
      {"watched", 5.2f, false, {"loaded", "opening", "reward reward 1", "closed"}},
      {"closed early", 2, false, {"loaded", "opening", "closed"}},
      {"backed out early", 2, true, {"loaded", "opening", "closed"}},
  };
  for (const Case& c : cases) {
    auto ad = ads().CreateRewarded("rewarded-unit");
    Heard heard;
    heard.Listen(*ad);
    ad->LoadAd(GameRequest());
    d.StepSeconds(0.6f);
    ad->Show();
    d.StepSeconds(c.watch);
    if (c.backKey) {
      d.BackKey(true);
      d.Step();
      d.BackKey(false);
    } else {
      d.Tap(CloseButton());
    }
    // Waits well past the moment the reward would have fallen due: 2 + 6 = 8 seconds. A timer
    // still running after an early close would show up here as a late reward.
    d.StepSeconds(6);
    EXPECT_EQ(heard.events, c.heard) << c.what;
    EXPECT_EQ(Overlay("Ads Rewarded"), nullptr) << c.what;
  }
  // Covers all three cases: neither the taps that closed the ads nor the back key got through to
  // the room.
  EXPECT_EQ(probe->downs, 0);
  EXPECT_EQ(probe->backs, 0);
}

TEST_F(LocalAdsServiceTest, NothingReachesAnAdObjectOnceItIsGone) {
  // Declared before the ads so that it outlives them, and any stray event would be recorded here.
  Heard heard;
  // Destroyed while loading.
  {
    auto ad = ads().CreateInterstitial("gone");
    heard.Listen(*ad);
    ad->LoadAd(GameRequest());
  }
  d.StepSeconds(1);
  EXPECT_TRUE(heard.events.empty());
  // Destroyed while it shows: the card goes with it, without a close.
  auto ad = ads().CreateRewarded("gone");
  heard.Listen(*ad);
  ad->LoadAd(GameRequest());
  d.StepSeconds(0.6f);
  ad->Show();
  d.Step();
  ASSERT_NE(Overlay("Ads Rewarded"), nullptr);
  // Destroy ends the ad but leaves the C++ object in place, which is why it can still be called
  // below. The 6 seconds after it pass the reward's moment, yet neither a reward nor a close may
  // be heard.
  ad->Destroy();
  d.StepSeconds(6);
  EXPECT_EQ(Overlay("Ads Rewarded"), nullptr);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opening"}));
  // After Destroy, Show does not even raise "failed to show"; the count stays at the two events
  // from before.
  ad->LoadAd(GameRequest());
  ad->Show();
  d.Step();
  EXPECT_EQ(heard.events.size(), 2u) << "a destroyed object does nothing";

  // A handler removed on its own is not called; the others still are.
  auto other = ads().CreateInterstitial("kept");
  int removed = 0, kept = 0;
  // Add returns a key that identifies this one handler, and Remove takes that key.
  int key = other->onAdLoaded.Add([&] { ++removed; });
  other->onAdLoaded.Add([&] { ++kept; });
  other->onAdLoaded.Remove(key);
  other->LoadAd(GameRequest());
  d.StepSeconds(0.6f);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(kept, 1);
}

// The wrapper's way: the closed handler destroys its ad and loads the next one from inside the event.
TEST_F(LocalAdsServiceTest, AHandlerMayReplaceItsOwnAd) {
  std::unique_ptr<InterstitialAd> current;
  int loads = 0, closes = 0;
  // A named std::function held by reference, because the closed handler has to call the same
  // function that installs it.
  std::function<void()> loadNext = [&] {
    // The assignment frees the previous ad, even while that ad's closed event is still running.
    // The number in the unit id is the count of finished loads: "unit-0" first, then "unit-1"
    // after one load.
    current = ads().CreateInterstitial("unit-" + std::to_string(loads));
    current->onAdLoaded.Add([&] { ++loads; });
    // The counter goes up before loadNext, which destroys the ad this handler belongs to. Code
    // placed after that call could not rely on the handler's captures.
    current->onAdClosed.Add([&] {
      ++closes;
      loadNext();
    });
    current->LoadAd(GameRequest());
  };
  loadNext();
  d.StepSeconds(0.6f);
  current->Show();
  d.StepSeconds(3.2f);
  d.Tap(CloseButton());
  // Long enough for the replacement's own load, which takes loads from 1 to 2.
  d.StepSeconds(0.6f);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(current->IsLoaded());
  EXPECT_EQ(current->unitId(), "unit-1");
}

TEST_F(LocalAdsServiceTest, InitialisationCompletesOnALaterFrameForLiveOwners) {
  int done = 0, orphan = 0;
  SceneObject* owner = d.world.CreateObject("Owner");
  ads().Initialize([&](const AdsInitStatus& s) {
    ++done;
    EXPECT_TRUE(s.adapters.at("local"));
  });
  // The second call ties its callback to an owner that is destroyed before completion, so this
  // callback must be dropped while the first one still runs.
  ads().Initialize([&](const AdsInitStatus&) { ++orphan; }, owner);
  d.world.Destroy(owner);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(ads().initialized());
  d.StepSeconds(0.3f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(orphan, 0);
  EXPECT_TRUE(ads().initialized());
  // Two calls made before completion lead to one initialisation and one log line.
  EXPECT_EQ(d.log.Count("Ads: initialising (local service)"), 1);
}

TEST_F(LocalAdsServiceTest, ABrokenCreativesFileIsReportedAndPlainCardsShow) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "playhouse-bad-creatives.json";
  // The stream is a temporary, closed and flushed at the end of this statement, so the file is
  // complete before Load reads it. It holds four separate mistakes, and each must be reported:
  // loading goes on after the first.
  std::ofstream(file) << R"({"banner": {"sprites": "not a list"}, "rewarded": {"seconds": -3, "close": [1, 2]},
                              "surprise": 1})";
  AdCreatives c = AdCreatives::Load(file.string());
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, file.string() + ": 'banner.sprites': expected a list of sprite paths"));
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, file.string() + ": 'rewarded.seconds': expected seconds"));
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, file.string() + ": 'rewarded.close': expected [left, top, width"));
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, file.string() + ": 'surprise': unknown key"));
  // The refused -3 leaves the default of 5 seconds in place.
  EXPECT_DOUBLE_EQ(c.rewardedSeconds, 5);
  d.ads.SetCreatives(c);
  auto ad = ads().CreateRewarded("plain");
  ad->LoadAd(GameRequest());
  d.StepSeconds(0.6f);
  ad->Show();
  d.Step();
  EXPECT_NE(d.world.FindByPath("Ads Rewarded/Card"), nullptr);
  std::filesystem::remove(file);

  // The shipped file names art that exists.
  AdCreatives shipped = AdCreatives::Load(Assets::PathOf("ads/creatives.json"));
  // The last entry wraps the two single sprites in a list, so that they go through the same loop
  // as the others.
  for (const auto& list :
       {shipped.banners, shipped.interstitials, shipped.rewarded, {shipped.closeButton, shipped.timer}})
    for (const auto& sprite : list) {
      EXPECT_FALSE(sprite.empty());
      // Missing art shows as a placeholder sprite, so the flag is what reveals a wrong path.
      EXPECT_FALSE(Assets::Sprite(sprite)->placeholder) << sprite;
    }
}

// Drawn above everything, the game's own interface included.
TEST(LocalAdsDrawingTest, AdsCoverTheGameAndItsInterface) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  PixelScene scene;
  HeadlessDriver& d = scene.driver;
  SceneObject* popup = d.world.CreateObject("Pop-up");
  // A high sorting order plays the part of the game's topmost pop-up, and the oversized red image
  // under it makes any uncovered pixel easy to recognise.
  popup->AddComponent<UiCanvas>()->sortingOrder = 1000;
  SceneObject* red = d.world.CreateObject("Red", popup);
  red->AddComponent<UiRect>()->size = {5000, 5000};
  red->AddComponent<UiImage>()->color = {1, 0, 0, 1};
  auto banner = AdsService::Current().CreateBanner("strip", AdSize::SmartBanner, AdPosition::Top);
  banner->LoadAd({});
  d.StepSeconds(0.6f);
  Image shot = scene.Render();
  // Rows are counted from the top here, so row 2 lies in the strip and row 90 far below it, where
  // the red must still show.
  EXPECT_FALSE(Near(PixelAt(shot, 100, 2), {255, 0, 0}, 30)) << "the strip is on top";
  EXPECT_TRUE(Near(PixelAt(shot, 100, 90), {255, 0, 0})) << Describe(PixelAt(shot, 100, 90));

  auto ad = AdsService::Current().CreateInterstitial("card");
  ad->LoadAd({});
  d.StepSeconds(0.6f);
  ad->Show();
  shot = scene.Render();
  // The card fills the interface's 16:9 area; the shade covers the rest of this 2:1 screen.
  for (auto [x, y] : {std::pair{1, 50}, std::pair{198, 50}})
    EXPECT_TRUE(Near(PixelAt(shot, x, y), {41, 33, 43}, 4)) << x << "," << y << " " << Describe(PixelAt(shot, x, y));
  for (auto [x, y] : {std::pair{100, 1}, std::pair{100, 50}, std::pair{100, 98}})
    EXPECT_FALSE(Near(PixelAt(shot, x, y), {255, 0, 0}, 60)) << x << "," << y << ": the card";
  Assets::SetRoot("assets");
}

TEST(RecordingAdsTest, AnswersWhatTheTestSaysOnTheNextFrame) {
  HeadlessDriver d;
  RecordingAdsService recording;
  // From here Current() returns the recording service, so the ad created next belongs to it and
  // not to the local one.
  d.UseAds(recording);
  auto ad = AdsService::Current().CreateRewarded("r");
  Heard heard;
  heard.Listen(*ad);
  ad->LoadAd(GameRequest());
  // No amount of stepping produces an answer by itself; the load stays pending until FillAll, and
  // its event arrives on the following frame.
  d.Step(3);
  EXPECT_TRUE(heard.events.empty());
  recording.FillAll(AdFormat::Rewarded);
  d.Step();
  ad->Show();
  d.Step();
  // Ends the ad as if watched to the end, so the reward and then the close are delivered on the
  // next step.
  recording.FinishShowing();
  d.Step();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opening", "reward reward 1", "closed"}));
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"load rewarded r", "show rewarded r"}));
  EXPECT_EQ(recording.requests().at(0).request.extras.at("npa"), "1");
}

}  // namespace
}  // namespace ph::test
