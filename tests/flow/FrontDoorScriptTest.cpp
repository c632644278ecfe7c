#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/script/InputScript.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/state/StateSnapshot.h"
#include "tests/frontend/PixelKit.h"
#include "tests/support/TempDataFolder.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kScript = PLAYHOUSE_SOURCE_DIR "/tools/scripts/front-door.txt";

// A snapshot's object by path, or null.
const json* Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}
bool Shown(const json& state, const std::string& path) {
  const json* o = Object(state, path);
  return o && (*o)["active"].get<bool>();
}
const json& Ads(const json& state) { return state["statics"]["AdsService.state"]; }
const json* Banner(const json& state) {
  for (const json& a : Ads(state)["ads"])
    if (a["format"] == "banner") return &a;
  return nullptr;
}

// tools/scripts/front-door.txt played from the first launch into the main menu, as `playhouse --headless
// --script` plays it, with a snapshot at every mark; the frames are not drawn.
struct Played {
  std::map<std::string, json> marks;
  json end;
  LogCapture* log = nullptr;
  int Count(const std::string& line) const { return log->Count(line); }
};

class FrontDoorScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets"); }
  void TearDown() override { Assets::SetRoot("assets"); }

  Played Play(HeadlessDriver& d, LocalAdsSettings::Answer answer) {
    Played p;
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    d.ads.settings.answer = answer;
    EXPECT_TRUE(d.LoadScene("1. Main Menu Scene"));
    InputScript script;
    EXPECT_TRUE(script.LoadFile(kScript));
    for (int frames = 0; !script.finished() && frames < 60 * 120; ++frames) {
      InputScript::FrameActions actions = script.BeginFrame(d.world);
      d.Step();
      for (const std::string& label : actions.screenshots) p.marks[label] = StateSnapshot(d.world);
    }
    EXPECT_TRUE(script.finished());
    p.end = StateSnapshot(d.world);
    p.log = &d.log;
    return p;
  }
};

TEST_F(FrontDoorScriptTest, FromTheMenuToTheBedroomAndBackWhateverTheAdsServiceAnswers) {
  struct Case {
    const char* what;
    LocalAdsSettings::Answer answer;
    bool fills;
  } cases[] = {{"fill", LocalAdsSettings::Answer::Fill, true},
               {"no fill", LocalAdsSettings::Answer::NoFill, false},
               {"network error", LocalAdsSettings::Answer::Error, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataFolder data;
    HeadlessDriver d;
    Played p = Play(d, c.answer);
    std::map<std::string, std::string> scenes = {{"consent", "1. Main Menu Scene"},
                                                 {"privacy", "1. Main Menu Scene"},
                                                 {"loading", "LoadingScene"},
                                                 {"interstitial", "2. Selection Scene"},
                                                 {"rate", "2. Selection Scene"},
                                                 {"bedroom", "3. Bedroom Scene"},
                                                 {"back-to-selection", "2. Selection Scene"},
                                                 {"main-menu", "1. Main Menu Scene"},
                                                 {"exit", "1. Main Menu Scene"}};
    for (const auto& [mark, scene] : scenes) EXPECT_EQ(p.marks[mark]["scene"], scene) << mark;

    // A first launch asks for consent, then for the privacy note; the answers stay.
    EXPECT_TRUE(Shown(p.marks["consent"], "Consent Canvas/Consent/Consent Panel"));
    EXPECT_TRUE(Shown(p.marks["privacy"], "Popup Canvas/Privacy PopUp"));
    EXPECT_FALSE(Shown(p.marks["privacy"], "Consent Canvas/Consent/Consent Panel"));
    EXPECT_EQ(p.end["preferences"], json({{"Consent", 1}, {"ConsentSet", 0}})) << "declined, and nothing overwrote it";
    // Declined: every request of the run asks for ads that are not personalised.
    for (const json& r : Ads(p.end)["requests"]) {
      EXPECT_EQ(r["keywords"], json({"game"}));
      EXPECT_EQ(r["extras"], json({{"npa", "1"}}));
    }

    // The menu's start makes an interstitial due: the loading screen says so and shows one if it came.
    EXPECT_TRUE(Shown(p.marks["loading"], "Canvas/adsText"));
    EXPECT_FALSE(Shown(p.marks["loading"], "Canvas/numText"));
    EXPECT_EQ(!Ads(p.marks["interstitial"])["showing"].is_null(), c.fills);
    EXPECT_EQ(p.Count("Ads: showing the interstitial 'ca-app-pub-3940256099942544/1033173712'"), c.fills ? 1 : 0)
        << "once: the selection's start made none due for the way to the bedroom";
    EXPECT_EQ(p.Count(".....................Interstitial Showed....................."), 1) << "on the way to room 2";

    // The banner shows in the menu and on the loading screen, not in the selection or the rooms.
    ASSERT_NE(Banner(p.marks["menu"]), nullptr);
    EXPECT_EQ((*Banner(p.marks["menu"]))["state"], c.fills ? "loaded" : "failed to load");
    for (const char* mark : {"menu", "loading", "main-menu"}) EXPECT_TRUE((*Banner(p.marks[mark]))["visible"]) << mark;
    for (const char* mark : {"rate", "bedroom", "back-to-selection"})
      EXPECT_FALSE((*Banner(p.marks[mark]))["visible"]) << mark;

    // The rate pop-up at the selection's first start; later skips the next starts.
    EXPECT_TRUE(Shown(p.marks["rate"], "RateUs/PopUp"));
    EXPECT_FALSE(Shown(p.marks["selection"], "RateUs/PopUp"));
    EXPECT_FALSE(Shown(p.marks["back-to-selection"], "RateUs/PopUp"));
    EXPECT_EQ(p.marks["back-to-selection"]["statics"]["RateUsScript.iterationCounter"], 3);

    // The first house's bedroom, with the run's first stars.
    EXPECT_EQ(p.marks["bedroom"]["statics"]["GameManager.houseSelected"], 0);
    EXPECT_EQ(p.marks["bedroom"]["statics"]["GameManager.starInitialized"], true);

    // The back key in the menu asks whether to leave; No stays.
    EXPECT_TRUE(Shown(p.marks["exit"], "Popup Canvas/Exit PopUp/ExitPopBg"));
    EXPECT_FALSE(Shown(p.marks["exit"], "Menu Canvas/PlayButton"));
    EXPECT_FALSE(Shown(p.marks["stay"], "Popup Canvas/Exit PopUp/ExitPopBg"));
    EXPECT_TRUE(Shown(p.marks["stay"], "Menu Canvas/PlayButton"));
    EXPECT_EQ(p.Count("Exit Button Pressed"), 1);
    // A failing service is asked again after pauses, not at every frame.
    EXPECT_LT(Ads(p.end)["requestCount"].get<int>(), 40);
  }
}

// The same script with real drawing, as the README shows it: a picture and a snapshot at every mark.
TEST_F(FrontDoorScriptTest, ThePlayedScriptLeavesAPictureAndASnapshotAtEveryMark) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path out = fs::temp_directory_path() / ("playhouse-front-door-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  TempDataFolder data;
  {
    HeadlessDriver d(1.0f / 60, 320, 180);
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("1. Main Menu Scene"));
    InputScript script;
    ASSERT_TRUE(script.LoadFile(kScript));
    FrontEndOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 180;
    options.screenshot = (out / "door.png").string();
    options.state = (out / "door.json").string();
    options.script = &script;
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(d.world), 0);
  }
  int n = 0;
  for (const char* mark : {"consent", "privacy", "menu", "play", "loading", "interstitial", "rate", "selection",
                           "picked", "bedroom", "back-to-selection", "main-menu", "exit", "stay"}) {
    std::string name = "door-" + std::to_string(++n) + "-" + mark;
    EXPECT_EQ(ReadPng(out / (name + ".png")).width, 320) << name;
    EXPECT_TRUE(fs::exists(out / (name + ".json"))) << name;
  }
  fs::remove_all(out);
}

}  // namespace
}  // namespace ph::test
