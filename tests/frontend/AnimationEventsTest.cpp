/*
 * Plays two small clips, written to temporary asset files, on one object and checks the events
 * they fire and the pose they set. "spin" is the looping resting state and "hop" a one-shot that
 * moves, fades and changes the sprite. Handlers record what fires, and stepped time decides when.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "tests/frontend/PixelKit.h"

namespace ph::test {
namespace {

// Clips as files, played on an object with a sprite, at 60 frames a second.
class AnimationEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.Solid("red", "#ff0000");
    assets.Solid("blue", "#0000ff");
    assets.Write("animations/hop.json", R"({
      "length": 1.0, "loop": false,
      "tracks": [{"path": "", "property": "position.y", "keys": [[0, 0], [1, 2]]},
                 {"path": "", "property": "color.a", "keys": [[0, 1], [1, 0.5]]},
                 {"path": "", "property": "sprite", "keys": [[0, "sprites/red.svg"], [0.5, "sprites/blue.svg"]]}],
      "events": [{"time": 0.25, "function": "OnStep", "int": 1}, {"time": 0.75, "function": "OnStep", "int": 2}]
    })");
    assets.Write("animations/spin.json", R"({
      "length": 0.5, "loop": true, "tracks": [], "events": [{"time": 0.1, "function": "OnTurn"}]
    })");
    object = d.world.CreateObject("hopper");
    object->SetActive(false);  // configured before it starts, as a scene file does
    sprite = object->AddComponent<SpriteView>();
    sprite->sprite = Assets::Sprite("sprites/red.svg");
    player = object->AddComponent<AnimationPlayer>();
    // The first clip is the resting state, which plays on start and returns after Rebind.
    player->clips = {Assets::Animation("spin"), Assets::Animation("hop")};
    // Records the world time with the parameter, so a test can check both when and in which order
    // the events came.
    player->SetEventHandler("OnStep", [this](const AnimationEvent& e) {
      steps.push_back({d.world.time.time, e.intParameter});
    });
    player->SetEventHandler("OnTurn", [this] { ++turns; });
    object->SetActive(true);
  }
  TempAssets assets;
  HeadlessDriver d;
  SceneObject* object = nullptr;
  SpriteView* sprite = nullptr;
  AnimationPlayer* player = nullptr;
  std::vector<std::pair<double, int>> steps;
  int turns = 0;
};

TEST_F(AnimationEventsTest, EventsFireOnceAtTheirTimeAndLoopsFireEveryRound) {
  // "spin" fires at 0.1 s of each 0.5 s round, so at 0.1 and 0.6 s; the third would come at 1.1 s,
  // after this stretch.
  d.StepSeconds(1.02f);  // the resting state, "spin", loops every 0.5 s
  EXPECT_EQ(turns, 2);
  player->Play("hop");
  double started = d.world.time.time;
  d.StepSeconds(0.2f);
  EXPECT_TRUE(steps.empty());
  d.StepSeconds(2);
  ASSERT_EQ(steps.size(), 2u) << "once each, and never again once the clip is over";
  // An event can only fire on a frame, so it may be off by one frame of 1/60 s.
  EXPECT_NEAR(steps[0].first - started, 0.25, 1.0 / 60 + 1e-6);
  EXPECT_EQ(steps[0].second, 1);
  EXPECT_NEAR(steps[1].first - started, 0.75, 1.0 / 60 + 1e-6);
  EXPECT_EQ(turns, 2) << "the old state stopped";
}

TEST_F(AnimationEventsTest, TracksDriveTheObjectAndRebindRestoresItsFirstPose) {
  d.Step();
  player->Play("hop");
  // On a straight line between the keys, 0.6 s gives y = 1.2 and alpha = 0.7, and the sprite
  // changed at 0.5 s.
  d.StepSeconds(0.6f);
  EXPECT_GT(object->localPosition().y, 1.0f);
  EXPECT_LT(sprite->color.a, 0.8f);
  EXPECT_EQ(sprite->sprite->name, "sprites/blue.svg");
  player->Rebind();
  EXPECT_EQ(object->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(sprite->color.a, 1.0f);
  EXPECT_EQ(sprite->sprite->name, "sprites/red.svg");
  EXPECT_EQ(player->currentState(), "spin") << "back to the resting state";
  steps.clear();
  player->SetEnabled(false);  // disabled, the pose holds
  player->Play("hop");
  d.StepSeconds(0.5f);
  EXPECT_EQ(object->localPosition(), Vec3(0, 0, 0));
  EXPECT_TRUE(steps.empty());
}

}  // namespace
}  // namespace ph::test
