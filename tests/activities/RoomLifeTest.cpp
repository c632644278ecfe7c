#include "activities/ClockScript.h"
#include "activities/CurtainScript.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "progress/AnimationScript.h"
#include "progress/GameManager.h"
#include "roomstate/StateChangerObject.h"
#include "tests/activities/ActivityRoom.h"

namespace ph::test {
namespace {

// The little scripted animations of the rooms and the props that sound and tick: the toilet's flush, the rabbit
// in the lawn, the bird at the bedroom window, the lounge's drums, the clocks.
class RoomLifeTest : public ActivityRoom {
 protected:
  std::string State(const std::string& path) const { return Get<AnimationPlayer>(path)->currentState(); }
  int Played(const std::string& clip) const { return d.sound.Count("oneshot", clip); }
};

// The flush button sits on the toilet's tank at (-8.07, 0.43).
TEST_F(RoomLifeTest, TheToiletFlushesAndTakesNoTapUntilItsWaterHasRunOut) {
  LoadRoom("4. Washroom Scene");
  Look(-8);
  auto* button = Get<StateChangerObject>("Flush");
  Tap({-8.07f, 0.43f, 0});
  EXPECT_EQ(State("Flush"), "ToiletFlush");
  EXPECT_FALSE(button->enabled()) << "the flush cannot be interrupted";
  Seconds(0.3f);
  EXPECT_EQ(Played("sounds/toilet_flush.wav"), 1);
  EXPECT_TRUE(Find("Flush/Swirl")->activeSelf());
  Tap({-8.07f, 0.43f, 0});
  EXPECT_EQ(Played("sounds/click.wav"), 1) << "the second tap went nowhere";

  Seconds(3.3f);  // the flush sound came at 0.3 s; the button waits 4 s from there
  EXPECT_FALSE(button->enabled());
  Seconds(0.6f);
  EXPECT_TRUE(button->enabled());
  EXPECT_EQ(State("Flush"), "ToiletIdle");
  EXPECT_FALSE(Find("Flush/Swirl")->activeSelf());
  Tap({-8.07f, 0.43f, 0});
  Seconds(0.4f);
  EXPECT_EQ(Played("sounds/toilet_flush.wav"), 2);
}

TEST_F(RoomLifeTest, TheRabbitHopsUpLooksAroundAndHidesForAWhile) {
  LoadRoom("7. Lawn Scene");
  SceneObject* rabbit = Find("Rabbit Hutch/Rabbit");
  SceneObject* body = Find("Rabbit Hutch/Rabbit/Body");
  auto state = [&] { return State("Rabbit Hutch/Rabbit"); };
  EXPECT_EQ(state(), "RabbitUpAnimation");
  ASSERT_TRUE(Until([&] { return state() == "RabbitIdleAnimation"; }, 1));
  double up = d.world.time.time;
  EXPECT_FLOAT_EQ(body->localScale().y, 1);
  Seconds(1);
  EXPECT_NEAR(std::abs(rabbit->localEulerAngles().y), 180, 1e-3) << "turned to look right";
  Seconds(1.2f);
  EXPECT_NEAR(rabbit->localEulerAngles().y, 0, 1e-3) << "and back";
  ASSERT_TRUE(Until([&] { return state() == "RabbitDownAnimation"; }, 1));
  EXPECT_NEAR(d.world.time.time - up, 2.5f, 0.05f) << "idleDelay";
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(body->localScale().y, 0);
  double down = d.world.time.time;
  ASSERT_TRUE(Until([&] { return state() == "RabbitUpAnimation"; }, 4));
  EXPECT_NEAR(d.world.time.time - down, 2.9f, 0.05f) << "hidden for downDelay after its 0.4 s down";
}

TEST_F(RoomLifeTest, TheBirdSingsSoftlyBehindShutWindowsAndLoudlyThroughAnOpenOne) {
  LoadRoom("3. Bedroom Scene");
  Look(1);
  auto* song = Get<SoundPlayer>("Bedroom Window/Bird");
  EXPECT_TRUE(song->isPlaying());
  EXPECT_FLOAT_EQ(song->volume, 0.3f);
  Seconds(3.6f);
  EXPECT_FALSE(song->isPlaying()) << "flown by";
  Tap({1, 2.1f, 0});      // the curtain
  Tap({0.15f, 2.1f, 0});  // the left casement
  ASSERT_TRUE(GameManager::windowOpened);
  ASSERT_TRUE(Until([&] { return song->isPlaying(); }, 12));
  EXPECT_FLOAT_EQ(song->volume, 0.8f);
}

// The drum set stands at (-10, -3.8): the bass drum's head around (-10, -2.6), the snare's at (-12.1, -1.95).
TEST_F(RoomLifeTest, DrumsSoundAnimateAndSparkleOnATapOrAStickButNotOnAnythingElse) {
  LoadRoom("6. Lounge Scene");
  Look(-10);
  Tap({-10, -2.6f, 0});
  EXPECT_EQ(Played("sounds/drum_bass.wav"), 1);
  EXPECT_EQ(State("Drum Set/Bass Drum"), "DrumHit");
  EXPECT_TRUE(Get<ParticleEffect>("Drum Set/Bass Drum/Sparkle")->isPlaying());
  Tap({-10, 1.5f, 0});  // the wall above
  EXPECT_EQ(Played("sounds/drum_bass.wav"), 1);

  SceneObject* stick = Find("Drum Stick 1");
  Vec3 grip = stick->position();
  Drag(grip, grip, {{-12.6f, -4.5f, 0}, {-12.1f, -1.9f, 0}}, 6);
  EXPECT_EQ(Played("sounds/drum_snare.wav"), 1);
  EXPECT_EQ(State("Drum Set/Snare"), "DrumHit");
  EXPECT_EQ(Played("sounds/drum_bass.wav"), 1) << "the stick went round the bass drum";

  SceneObject* blocks = Find("Blocks");
  Vec3 at = blocks->GetComponent<HitShape>()->bounds().center;
  Drag(at, at, {{-7.9f, -0.8f, 0}}, 8);
  EXPECT_EQ(Played("sounds/drum_cymbal.wav"), 0) << "only sticks play the drums";
}

TEST_F(RoomLifeTest, TheClockTurnsTheRoomToNightAndBackAfterTwelveHours) {
  LoadRoom("3. Bedroom Scene");
  auto* clock = Get<ClockScript>("Clock");
  SpriteView* day = Get<SpriteView>("Bedroom Window/Day");
  SpriteView* night = Get<SpriteView>("Bedroom Window/Night");
  EXPECT_EQ(clock->timeCount, 12);
  Seconds(30);  // an hour is 12 s; the hand's first wrap, at once, is not counted
  EXPECT_EQ(clock->timeCount, 14);
  EXPECT_TRUE(d.log.Contains("timeCount = 13"));
  EXPECT_LE(day->color.a, 0);
  EXPECT_GE(night->color.a, 1);
  EXPECT_EQ(day->color.r, 1);

  clock->minuteHandSpeed = 720;  // half a second an hour, to reach the morning
  ASSERT_TRUE(Until([&] { return clock->timeCount == 0; }, 8));
  clock->minuteHandSpeed = 30;
  float dawn = clock->amount, dusk = clock->amount1;
  Seconds(1);
  EXPECT_NEAR(clock->amount, dawn + 0.00065f * 60, 1e-3) << "day comes back";
  EXPECT_NEAR(clock->amount1, dusk - 0.00065f * 60, 1e-3);
  EXPECT_FLOAT_EQ(night->color.a, clock->amount1);
}

}  // namespace
}  // namespace ph::test
