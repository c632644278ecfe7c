// The ads test panel (scene "ads-panel"): its buttons drive the ads wrapper as the game's own calls do.

#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/ui/Ui.h"

namespace ph::test {
namespace {

void Press(HeadlessDriver& d, const std::string& path) {
  SceneObject* o = d.Find(path);
  ASSERT_TRUE(o && o->activeInHierarchy()) << path;
  float x, y, w, h;
  o->GetComponent<UiRect>()->ScreenRect(x, y, w, h);
  d.Tap({x + w / 2, y + h / 2});
  d.Step();
}

TEST(AdsPanelTest, ARewardedVideoWatchedToItsEndCountsOneReward) {
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  HeadlessDriver d;
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  ASSERT_TRUE(d.LoadScene("ads-panel"));
  d.StepSeconds(1);
  Press(d, "Panel/Initialize");
  d.StepSeconds(1.5f);  // initialised, and the ads loaded
  Press(d, "Panel/Rewarded");
  d.Step(2);
  ASSERT_TRUE(d.ads.ShowingFullScreen());
  d.StepSeconds(5.5f);
  float x, y, w, h;
  ASSERT_TRUE(d.ads.CloseButtonRect(x, y, w, h));
  d.Tap({x + w / 2, y + h / 2});
  d.Step(3);
  EXPECT_EQ(d.Find("Panel/Rewarded Count")->GetComponent<UiText>()->text, "1");
  EXPECT_EQ(d.Find("Panel/Failed Count")->GetComponent<UiText>()->text, "0");
  Assets::SetRoot("assets");
}

}  // namespace
}  // namespace ph::test
