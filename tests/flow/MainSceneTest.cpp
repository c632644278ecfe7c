#include <gtest/gtest.h>

#include <algorithm>

#include "flow/LoadingScene.h"
#include "flow/MainScene.h"
#include "platform/assets/Assets.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/headless/HeadlessDriver.h"

namespace ph::test {
namespace {

int MusicObjects(const World& w) {
  int n = 0;
  for (SceneObject* root : w.roots()) n += root->name == "BGMusic";
  return n;
}

// The rooms' music rides through the loading screen and gives way to the next room's: one copy plays at a time.
TEST(MainSceneTest, TheMusicGoesOnThroughTheLoadingScreenUntilTheNextRoomBringsItsOwn) {
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  HeadlessDriver d;
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
  d.Step(2);
  Ref<SceneObject> bedroomMusic(d.world.Find("BGMusic"));
  ASSERT_TRUE(bedroomMusic);
  EXPECT_EQ(MainScene::BgMusic, bedroomMusic);
  EXPECT_EQ(d.sound.Count("play", "sounds/room_music.wav"), 1);

  LoadingScene::LoadScene(3);
  d.Step(3);
  ASSERT_EQ(d.world.activeSceneName(), "LoadingScene");
  EXPECT_EQ(MusicObjects(d.world), 1);
  EXPECT_TRUE(bedroomMusic) << "carried over";
  EXPECT_TRUE(bedroomMusic->GetComponent<SoundPlayer>()->isPlaying());
  EXPECT_EQ(d.sound.Count("play", "sounds/room_music.wav"), 1) << "not started again";

  d.StepSeconds(3.5f);
  ASSERT_EQ(d.world.activeSceneName(), "4. Washroom Scene");
  EXPECT_FALSE(bedroomMusic) << "replaced by the washroom's";
  EXPECT_EQ(MusicObjects(d.world), 1);
  EXPECT_EQ(MainScene::BgMusic.get(), d.world.Find("BGMusic"));
  EXPECT_EQ(d.sound.Count("play", "sounds/room_music.wav"), 2);
  // The bedroom's voice was stopped as the washroom was built, in the frame its own music started.
  const auto& calls = d.sound.calls;
  auto first =
      std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.clip == "sounds/room_music.wav"; });
  ASSERT_NE(first, calls.end());
  EXPECT_NE(
      std::find_if(first + 1, calls.end(), [&](const auto& c) { return c.op == "stop" && c.voice == first->voice; }),
      calls.end());
  Assets::SetRoot("assets");
}

}  // namespace
}  // namespace ph::test
