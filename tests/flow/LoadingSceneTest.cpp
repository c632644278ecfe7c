#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/ScreenFader.h"
#include "flow/LoadingScene.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/ui/Ui.h"

namespace ph::test {
namespace {

// The shipped loading screen, leading to the shipped rooms; a stand-in main menu until the real one exists.
class LoadingSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    if (!d.world.SceneExists("1. Main Menu Scene"))
      d.world.RegisterScene("1. Main Menu Scene", [](World& w) { w.CreateObject("Menu"); });
  }
  void TearDown() override { Assets::SetRoot("assets"); }
  // Starts the loading screen for `number` as a scene button would, from the bedroom.
  void Leave(int number) {
    ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
    d.Step();
    LoadingScene::LoadScene(number);
    d.Step(2);
    ASSERT_EQ(d.world.activeSceneName(), "LoadingScene");
  }
  UiText* Label() { return d.Find("Canvas/numText")->GetComponent<UiText>(); }
  HeadlessDriver d;
};

TEST_F(LoadingSceneTest, TheLabelCountsInTensAndTheRoomFollowsAfterAboutThreeSeconds) {
  Leave(3);
  EXPECT_EQ(LoadingScene::SceneNumber, 3);
  EXPECT_TRUE(d.Find("Canvas/numText")->activeSelf()) << "no advertisement is due";
  EXPECT_FALSE(d.Find("Canvas/adsText")->activeSelf());
  std::vector<std::string> shown;
  UiImage* bar = d.Find("Canvas/LoadingBar")->GetComponent<UiImage>();
  float seconds = 0;
  int framesAtFull = 0;
  while (d.world.activeSceneName() == "LoadingScene" && seconds < 5) {
    d.Step();
    seconds += d.frameTime;
    if (d.world.activeSceneName() != "LoadingScene") break;
    if (shown.empty() || shown.back() != Label()->text) shown.push_back(Label()->text);
    if (bar->fillAmount == 1) {
      ++framesAtFull;
      EXPECT_EQ(ScreenFader::instance->FadingDirection, -1) << "full, and the next frame leaves";
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Loading: 0%", "Loading: 10%", "Loading: 20%", "Loading: 30%",
                                             "Loading: 40%", "Loading: 50%", "Loading: 60%", "Loading: 70%",
                                             "Loading: 80%", "Loading: 90%", "Loading: 100%"}));
  EXPECT_GE(framesAtFull, 1) << "100 % shows for a frame at least";
  EXPECT_EQ(d.world.activeSceneName(), "4. Washroom Scene");
  EXPECT_NEAR(seconds, 3.2f, 0.1f);
  EXPECT_EQ(d.log.Count(".....................Loading The Desired Scene....................."), 1);
}

// The diagnostic line of the 20 % step is written once for the bedroom, the kitchen and the lawn, never otherwise.
TEST_F(LoadingSceneTest, TheTwentyPercentLineIsWrittenOnceForSomeRooms) {
  for (auto [number, lines] : std::vector<std::pair<int, int>>{{2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 1}}) {
    d.log.Clear();
    Leave(number);
    int atTwenty = -1;
    for (int frame = 0; frame < 240 && d.world.activeSceneName() == "LoadingScene"; ++frame) {
      d.Step();
      if (atTwenty < 0 && d.log.Count(".....................Interstitial Showed.....................") > 0)
        atTwenty = d.world.activeSceneName() == "LoadingScene" ? std::stoi(Label()->text.substr(9)) : -2;
    }
    EXPECT_EQ(d.log.Count(".....................Interstitial Showed....................."), lines) << number;
    if (lines) {
      EXPECT_EQ(atTwenty, 20) << number;
    }
  }
}

// A number outside the table used to leave the screen at 100 % for good: it leads to the main menu.
TEST_F(LoadingSceneTest, ANumberOutsideTheTableLeadsToTheMainMenu) {
  for (int number : {7, -1, 1000}) {
    Leave(number);
    d.StepSeconds(3.5f);
    EXPECT_EQ(d.world.activeSceneName(), "1. Main Menu Scene") << number;
    EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "is not in the scene table")) << number;
  }
}

// A room left paused by a pop-up (time scale 0) still gets its loading screen through.
TEST_F(LoadingSceneTest, ARoomLeftPausedStillLoadsTheNextOne) {
  ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
  d.Step();
  d.world.time.timeScale = 0;
  LoadingScene::LoadScene(4);
  d.StepSeconds(4);
  EXPECT_EQ(d.world.activeSceneName(), "5. Kitchen Scene");
}

}  // namespace
}  // namespace ph::test
