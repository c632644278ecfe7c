/*
 * Puts one scene-changing button into small scenes built from JSON, presses it and checks when the
 * scene is left, for where, and what happens on the way. ButtonScene describes the scene, Play
 * registers, loads and starts it, and Press taps the button. One kind of button goes through the
 * loading screen after two waits of 0.8 s, the other straight to a named scene after 2 s. The
 * recorded loads show whether repeated presses still lead to a single departure.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "effects/ScreenFader.h"
#include "flow/GoToNextSceneDirect.h"
#include "flow/GoToNextSceneScript.h"
#include "flow/LoadingScene.h"
#include "flow/SplashController.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/scenefile/SceneLoader.h"
#include "progress/GameManager.h"

namespace ph::test {
namespace {

using json = nlohmann::json;

// A scene with one button in the middle of the screen carrying `button`, and whatever `extra` objects.
json ButtonScene(const json& button, bool withFader = true, json extra = json::array()) {
  // `button` becomes the last component of "Button", next to the parts that make it pressable.
  // That object is 200 wide around 0 and "Other Button" 100 wide around 300, so they cover -100 to
  // 100 and 250 to 350, and a tap in the middle reaches only the first.
  json objects = {
      {{"name", "Main Camera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}},
      {{"name", "SoundManager"},
       {"components",
        {{{"type", "SoundManager"}, {"effectSource", "SoundManager"}, {"buttonClick", "sounds/click.wav"}},
         {{"type", "SoundPlayer"}}}}},
      {{"name", "Canvas"},
       {"components", {{{"type", "UiCanvas"}}}},
       {"children",
        {{{"name", "Button"},
          {"components",
           {{{"type", "UiRect"}, {"size", {200, 100}}}, {{"type", "UiImage"}}, {{"type", "UiButton"}}, button}}},
         {{"name", "Other Button"},
          {"position", {300, 0}},
          {"components", {{{"type", "UiRect"}, {"size", {100, 100}}}, {{"type", "UiImage"}}}}}}}}};
  if (withFader) objects.push_back({{"name", "ScreenFader"}, {"components", {{{"type", "ScreenFader"}}}}});
  for (const json& o : extra) objects.push_back(o);
  return {{"objects", objects}};
}

class SceneButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real folders are needed although the starting scenes are built here: the buttons lead to
    // shipped scenes and play a shipped sound.
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    d.world.sceneLoaded.Add([this](const std::string& name) { loads.push_back(name); });
  }
  void TearDown() override { Assets::SetRoot("assets"); }
  // The builder keeps its own copy of the JSON, as it runs when the scene loads. The list is
  // cleared after that load, so it holds departures only, and the step lets the scripts start
  // before the first press.
  void Play(const std::string& name, const json& scene) {
    d.world.RegisterScene(name, [scene](World& w) { ASSERT_TRUE(AddSceneJson(w, scene, "test scene")); });
    ASSERT_TRUE(d.LoadScene(name));
    loads.clear();
    d.Step();
  }
  // The centre of a 1280 by 720 screen, where the button sits.
  void Press() { d.Tap({640, 360}); }
  int LoadsOf(const std::string& name) const { return static_cast<int>(std::count(loads.begin(), loads.end(), name)); }
  HeadlessDriver d;
  std::vector<std::string> loads;
};

TEST_F(SceneButtonsTest, FromTheHouseSelectionTheButtonLeavesWithoutSaving) {
  // The scene's name matters: under this one the button does not save, while under "Test Room" in
  // the next test it does.
  Play("2. Selection Scene", ButtonScene({{"type", "GoToNextSceneScript"}, {"sceneNumber", 2}}));
  Press();
  d.StepSeconds(0.75f);
  EXPECT_EQ(ScreenFader::instance->FadingDirection, -1);
  d.StepSeconds(0.1f);
  EXPECT_EQ(ScreenFader::instance->FadingDirection, 1) << "0.8 s after the press the cover starts";
  EXPECT_FALSE(d.log.Contains("State Saved"));
  EXPECT_FALSE(GameManager::stateSaved);
  // The checks bracket both waits: at 0.75 s no cover, at 0.85 s covering, at 1.55 s still here,
  // at 1.65 s gone. The changes thus fall near 0.8 s and 1.6 s.
  d.StepSeconds(0.7f);
  EXPECT_EQ(d.world.activeSceneName(), "2. Selection Scene");
  d.StepSeconds(0.1f);
  EXPECT_EQ(d.world.activeSceneName(), "LoadingScene") << "after the fader's 0.8 s";
  EXPECT_EQ(LoadingScene::SceneNumber, 2);
}

// A second press during the sequence used to save and load a second time.
TEST_F(SceneButtonsTest, InARoomTheButtonSavesOnceHoweverOftenItIsPressed) {
  // The presses come at about 0, 0.3 and 0.9 s: the second falls into the first wait, the third
  // into the cover. Stepping on to 2.1 s passes the load due at 1.6 s.
  Play("Test Room", ButtonScene({{"type", "GoToNextSceneScript"}, {"sceneNumber", 5}}));
  Press();
  d.StepSeconds(0.3f);
  Press();
  d.StepSeconds(0.6f);
  EXPECT_EQ(d.log.Count("State Saved"), 1);
  EXPECT_TRUE(GameManager::stateSaved);
  Press();
  d.StepSeconds(1.2f);
  EXPECT_EQ(LoadsOf("LoadingScene"), 1);
  EXPECT_EQ(d.log.Count("State Saved"), 1);
  EXPECT_EQ(LoadingScene::SceneNumber, 5);
}

TEST_F(SceneButtonsTest, TheSequenceRunsWithoutAFader) {
  Play("Test Room", ButtonScene({{"type", "GoToNextSceneScript"}, {"sceneNumber", 3}}, false));
  Press();
  // Just past 0.8 s + 0.8 s = 1.6 s, so the missing fader neither blocks the change nor lengthens
  // it.
  d.StepSeconds(1.7f);
  EXPECT_EQ(d.world.activeSceneName(), "LoadingScene") << "waits the default 0.8 s";
}

TEST_F(SceneButtonsTest, TheDirectButtonClicksOnceHidesItsButtonsClosesTheSplashAndLoadsTwoSecondsLater) {
  json splash = {
      {"name", "Splash"},
      {"components",
       {{{"type", "AnimationPlayer"}, {"clips", {"SplashOpen", "SplashClose"}}},
        {{"type", "SplashController"}, {"openingAnimation", "SplashOpen"}, {"closingAnimation", "SplashClose"}}}}};
  Play("Test Room", ButtonScene({{"type", "GoToNextSceneDirect"},
                                 {"nextSceneName", "6. Lounge Scene"},
                                 {"arrayOfButtonsToHide", {"Canvas/Other Button"}}},
                                true, {splash}));
  // Belongs to the test scene, so it may be used only until that scene is left.
  auto* player = d.Find("Splash")->GetComponent<AnimationPlayer>();
  EXPECT_EQ(player->currentState(), "SplashOpen") << "opened when the scene started";
  Press();
  d.StepSeconds(0.5f);
  Press();
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 1);
  EXPECT_FALSE(d.Find("Canvas/Other Button")->activeSelf());
  EXPECT_EQ(player->currentState(), "SplashClose");
  // The steps add up to 1.9 s here and 2.05 s below, on either side of the 2 s. A wait restarted
  // by the second press at 0.5 s would end only at 2.5 s.
  d.StepSeconds(1.4f);
  EXPECT_EQ(d.world.activeSceneName(), "Test Room");
  d.StepSeconds(0.15f);
  EXPECT_EQ(d.world.activeSceneName(), "6. Lounge Scene") << "2 s after the first press";
  EXPECT_EQ(LoadsOf("6. Lounge Scene"), 1);
}

// Saving on, but no saver and no splash in the scene: it still leaves.
TEST_F(SceneButtonsTest, TheDirectButtonLeavesASceneWithoutSaverOrSplash) {
  Play("Test Room", ButtonScene({{"type", "GoToNextSceneDirect"}, {"nextSceneName", "7. Lawn Scene"}}));
  // Makes sure the scene really has no splash, so the press below takes the path without one.
  ASSERT_EQ(SplashController::instance.get(), nullptr);
  Press();
  d.StepSeconds(2.1f);
  EXPECT_EQ(d.world.activeSceneName(), "7. Lawn Scene");
}

}  // namespace
}  // namespace ph::test
