#include <algorithm>

#include "activities/CleaningHandler.h"
#include "activities/WashBasinScript.h"
#include "platform/physics/HitShape.h"
#include "progress/GameManager.h"
#include "tests/activities/ActivityRoom.h"
#include "tests/activities/Rooms.h"

namespace ph::test {
namespace {

class WashBasinTest : public ActivityRoom {
 protected:
  void SetUp() override {
    ActivityRoom::SetUp();
    LoadRoom("4. Washroom Scene");
    Look(10);
    basin = Get<WashBasinScript>("Washbasin");
    water = Find("Washbasin/Basin Water");
    puddle = Find("Washbasin/Puddle");
    marker = Find("Washbasin/Puddle Marker");
    mop = Find("Mop");
  }
  Vec3 TapPoint() const { return Find("Washbasin/Tap")->position() + Vec3{0, 0.5f, 0}; }
  float Level(const SceneObject* o) const { return o->localScale().x; }
  bool Streaming() const { return Get<ParticleEffect>("Washbasin/Tap/Stream")->isEmitting(); }
  int MarkersListed() const {
    auto& list = mop->GetComponent<CleaningHandler>()->cleaningIndicators;
    return int(std::count(list.begin(), list.end(), marker));
  }
  // One stroke of the mop through the puddle, from the left, and the mop let go there.
  void Mop(int strokes) {
    Vec3 start = mop->position();
    Vec3 in = puddle->position() - Vec3{0, 0.44f, 0};
    Vec3 out = in - Vec3{3.5f, 0, 0};
    Down(start + Vec3{0, 2.5f, 0});
    MoveTo(finger_ + (out - start), 3);
    for (int i = 0; i < strokes; ++i) {
      MoveTo(finger_ + (in - out), 3);
      MoveTo(finger_ + (out - in), 3);
    }
    Up(finger_);
    Seconds(0.1f);
  }

  WashBasinScript* basin = nullptr;
  SceneObject* water = nullptr;
  SceneObject* puddle = nullptr;
  SceneObject* marker = nullptr;
  SceneObject* mop = nullptr;
};

TEST_F(WashBasinTest, TheOpenTapFillsTheBasinOverflowsAndAMoppedPuddleSpringsBack) {
  Tap(Find("Washbasin")->position() + Vec3{0, 1.5f, 0});  // the bowl, not the tap
  EXPECT_FALSE(basin->isOpen);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 0);

  Tap(TapPoint());
  EXPECT_TRUE(basin->isOpen);
  EXPECT_TRUE(Streaming());
  EXPECT_TRUE(Get<SoundPlayer>("Washbasin/Tap")->isPlaying());
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 1);
  ASSERT_TRUE(Until([&] { return Level(water) > 0.45f; }));
  EXPECT_LT(Level(water), 0.55f) << "rising in steps of 0.1";
  EXPECT_FALSE(Get<ParticleEffect>("Washbasin/Overflow")->isEmitting());
  ASSERT_TRUE(Until([&] { return Get<ParticleEffect>("Washbasin/Overflow")->isEmitting(); }, 0.5f));
  EXPECT_EQ(Level(water), 1);
  EXPECT_EQ(Level(puddle), 0);

  ASSERT_TRUE(Until([&] { return Level(puddle) > 0.05f; }, 0.6f));
  EXPECT_FALSE(puddle->GetComponent<HitShape>()->enabled()) << "0.1 is not yet a puddle to mop";
  ASSERT_TRUE(Until([&] { return Level(puddle) > 0.15f; }, 0.6f));
  EXPECT_TRUE(puddle->GetComponent<HitShape>()->enabled());
  EXPECT_EQ(MarkersListed(), 1);
  ASSERT_TRUE(Until([&] { return basin->checkWater; }, 4.5f));
  EXPECT_EQ(Level(puddle), 1);

  Down(mop->position() + Vec3{0, 2.5f, 0});
  EXPECT_TRUE(marker->activeSelf());
  Up(finger_);
  Seconds(0.1f);
  Mop(1);
  EXPECT_NEAR(Level(puddle), 0.9f, 1e-5);
  float highest = 0;
  for (int frame = 0; frame < 60; ++frame) {  // gameSpeed: back through 1.1
    d.Step();
    highest = std::max(highest, Level(puddle));
  }
  EXPECT_NEAR(highest, 1.1f, 1e-5);
  Seconds(0.5f);
  EXPECT_NEAR(Level(puddle), 1, 1e-6) << "full again within 2 x gameSpeed";
  EXPECT_EQ(MarkersListed(), 1) << "the marker is listed once per puddle";
}

TEST_F(WashBasinTest, ClosingStopsThePuddleWhereItIsAndReopeningGoesOnFromThere) {
  Tap(TapPoint());
  ASSERT_TRUE(Until([&] { return Level(puddle) > 0.25f; }));
  float grown = Level(puddle);
  Tap(TapPoint());
  EXPECT_FALSE(basin->isOpen);
  EXPECT_FALSE(Streaming());
  EXPECT_FALSE(Get<ParticleEffect>("Washbasin/Overflow")->isEmitting());
  EXPECT_FALSE(Get<SoundPlayer>("Washbasin/Tap")->isPlaying());
  Seconds(0.3f);
  EXPECT_GT(Level(water), 0);
  EXPECT_LT(Level(water), 1) << "emptying in steps";
  Seconds(3);
  EXPECT_EQ(Level(water), 0);
  EXPECT_EQ(Level(puddle), grown) << "the puddle does not drain";

  Tap(TapPoint());
  Seconds(0.2f);
  EXPECT_GT(Level(water), 0.2f);
  EXPECT_LT(Level(water), 1) << "refilling from where it was";
  ASSERT_TRUE(Until([&] { return Level(puddle) > grown; }));
  EXPECT_NEAR(Level(puddle), grown + 0.1f, 1e-5) << "the puddle goes on from its size";
}

TEST_F(WashBasinTest, APuddleMoppedAwayWithTheTapClosedComesBackAsANewOne) {
  Tap(TapPoint());
  ASSERT_TRUE(Until([&] { return basin->checkWater; }));
  Tap(TapPoint());
  Mop(10);
  EXPECT_LT(Level(puddle), 0);
  EXPECT_FALSE(puddle->GetComponent<HitShape>()->enabled());
  EXPECT_EQ(MarkersListed(), 0);
  Seconds(2);
  EXPECT_LT(Level(puddle), 0) << "closed: it stays away";

  Tap(TapPoint());
  ASSERT_TRUE(Until([&] { return Level(puddle) > 0; }));
  EXPECT_NEAR(Level(puddle), 0.1f, 1e-5);
  EXPECT_EQ(MarkersListed(), 0);
  // A step finds it past 0.1 (its level came up from just below 0) and makes it a puddle to mop.
  ASSERT_TRUE(Until([&] { return Level(puddle) > 0.25f; }));
  EXPECT_TRUE(puddle->GetComponent<HitShape>()->enabled());
  EXPECT_EQ(MarkersListed(), 1) << "a new puddle registers its marker again past 0.1";
}

// Mopped away while the tap runs, the puddle comes straight back full; its marker is listed with the mop again
// so that holding the mop shows it.
TEST_F(WashBasinTest, APuddleMoppedAwayWhileTheTapRunsComesBackWithItsMarker) {
  Tap(TapPoint());
  ASSERT_TRUE(Until([&] { return basin->checkWater; }));
  Mop(10);
  EXPECT_EQ(MarkersListed(), 1);
  Seconds(1.1f);
  EXPECT_EQ(Level(puddle), 1);
  EXPECT_TRUE(puddle->GetComponent<HitShape>()->enabled());
  Down(mop->position() + Vec3{0, 2.5f, 0});
  EXPECT_TRUE(marker->activeSelf());
  Up(finger_);
}

// The room's freeze switches the tap's shape off: a touch on it then changes nothing, and the tap works again
// once the shape is back.
TEST_F(WashBasinTest, AFrozenTapTakesNoTouch) {
  auto* shape = Get<HitShape>("Washbasin/Tap");
  shape->SetEnabled(false);
  Tap(TapPoint());
  EXPECT_FALSE(basin->isOpen);
  shape->SetEnabled(true);
  Tap(TapPoint());
  EXPECT_TRUE(basin->isOpen);
}

// A puddle that spreads under a mop standing in its way cleans a little, but starts no sound that nobody would
// stop.
TEST_F(WashBasinTest, APuddleSpreadingUnderAStandingMopStartsNoLoop) {
  mop->SetPosition(puddle->position() + Vec3{1.2f, -0.44f, 0});
  Tap(TapPoint());
  bool stroked = false;
  ASSERT_TRUE(Until([&] {
    stroked = stroked || Level(puddle) < basin->floorLevel - 0.05f;
    return basin->checkWater;
  }));
  EXPECT_TRUE(stroked) << "the standing mop made a stroke";
  EXPECT_EQ(d.sound.Count("play", "sounds/mop_squelch.wav"), 0);
  EXPECT_FALSE(GameManager::doOnce);
}

}  // namespace
}  // namespace ph::test
