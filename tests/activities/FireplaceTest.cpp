#include "activities/ChimeyFireHandler.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "tests/activities/ActivityRoom.h"
#include "tests/activities/Rooms.h"

namespace ph::test {
namespace {

// The shipped lounge: the fireplace at (-3.4, -2.2) with its two doors, the log on the floor at (-1.9, -4) and
// the lighter at (-5.4, -4.4). The lighter lights only a log lying on the log point behind open doors.
class FireplaceTest : public ActivityRoom {
 protected:
  void SetUp() override {
    ActivityRoom::SetUp();
    LoadRoom("6. Lounge Scene");
    Look(-3.4f);
    lighter = Find("lighter");
    fire = Find("Fireplace/Fireplace Fire/Fire");
  }
  Vec3 Firebox() const { return Find("Fireplace")->position() + Vec3{0, 1.9f, 0}; }
  // Opens both doors and lays the log on the log point.
  void LayTheLog() {
    Tap({-4.05f, -0.2f, 0});
    Tap({-2.75f, -0.2f, 0});
    SceneObject* log = Find("Log");
    Drag(log->position() + Vec3{0, 0.4f, 0}, log->position(), {{-3.4f, -1.2f, 0}}, 6);
    Seconds(0.5f);
    ASSERT_EQ(log->parent(), Find("Fireplace/LogArea/LogPoint"));
  }
  // Carries `item` by its middle towards the firebox, the finger still down at the end.
  void CarryIntoFireplace(SceneObject* item) {
    Down(item->GetComponent<HitShape>()->bounds().center);
    MoveTo(Firebox(), 12);
  }

  SceneObject* lighter = nullptr;
  SceneObject* fire = nullptr;
};

TEST_F(FireplaceTest, TheLighterLightsTheFireAndDropsBack) {
  LayTheLog();
  SceneObject* log = Find("Fireplace/LogArea/LogPoint/Log");
  SceneObject* area = Find("Fireplace/Fireplace Fire/Lighter Area");
  CarryIntoFireplace(lighter);
  EXPECT_EQ(ItemMover::selectedItem, nullptr) << "the lighter has left the hand";
  EXPECT_TRUE(d.log.Contains("lighter"));
  EXPECT_FALSE(lighter->GetComponent<HitShape>()->enabled());
  EXPECT_FALSE(log->GetComponent<Interactable>()->enabled());
  EXPECT_FALSE(log->GetComponent<Interactable>()->isAllowToDrag);
  MoveTo(Firebox() + Vec3{4, 0, 0}, 4);
  Up(finger_);
  EXPECT_FALSE(fire->activeSelf()) << "on its way to the logs";

  ASSERT_TRUE(Until([&] { return fire->activeSelf(); }, 1));
  Vec3 hold = Find("Fireplace/Fireplace Fire/Lighter Area/Lighter Hold")->position();
  EXPECT_EQ(lighter->position(), Vec3(hold.x + 0.5f, hold.y - 1.8f, 0));
  EXPECT_TRUE(Find("lighter/Flame")->activeSelf());
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/lighter.wav"), 1);
  EXPECT_TRUE(Get<SoundPlayer>("Fireplace/Fireplace Fire/Fire")->isPlaying());
  EXPECT_TRUE(Get<ParticleEffect>("Fireplace/Fireplace Fire/Fire/Flames")->isEmitting());

  Seconds(1.05f);
  EXPECT_FALSE(Find("lighter/Flame")->activeSelf());
  ASSERT_TRUE(Until([&] { return lighter->GetComponent<HitShape>()->enabled(); }, 2));
  EXPECT_FALSE(area->GetComponent<HitShape>()->enabled());
  d.Step();
  EXPECT_EQ(area->GetComponent<Body2D>(), nullptr);
  Seconds(0.6f);
  EXPECT_NEAR(lighter->position().y, -2, 1e-4) << "settled on the floor below";
  EXPECT_EQ(lighter->GetComponent<SpriteView>()->sortingLayerName, "Default");
  EXPECT_NEAR(lighter->eulerAngles().z, 0, 1e-3);

  // The fire burns on; the log stays where it is; the lighter is an ordinary item again.
  EXPECT_TRUE(fire->activeSelf());
  Down(log->GetComponent<HitShape>()->bounds().center);
  EXPECT_EQ(ItemMover::selectedItem, nullptr);
  Up(finger_);
  Seconds(0.1f);
  CarryIntoFireplace(lighter);
  EXPECT_EQ(ItemMover::selectedItem.get(), lighter) << "lit once a visit";
  Up(finger_);
  Seconds(0.6f);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/lighter.wav"), 1);
}

TEST_F(FireplaceTest, AnythingElseInTheFireplaceCausesNothing) {
  LayTheLog();
  SceneObject* ball = Find("Teddy");
  CarryIntoFireplace(ball);
  EXPECT_EQ(ItemMover::selectedItem.get(), ball);
  Up(finger_);
  Seconds(1.5f);
  EXPECT_FALSE(fire->activeSelf());
  EXPECT_TRUE(Get<HitShape>("Fireplace/Fireplace Fire/Lighter Area")->enabled());
  EXPECT_TRUE(Get<Interactable>("Fireplace/LogArea/LogPoint/Log")->isAllowToDrag);
}

// Without a log on the log point there is nothing to light: the lighter stays in the hand and works as before.
TEST_F(FireplaceTest, WithoutALogTheLighterStaysInTheHand) {
  Tap({-4.05f, -0.2f, 0});
  Tap({-2.75f, -0.2f, 0});
  CarryIntoFireplace(lighter);
  EXPECT_EQ(ItemMover::selectedItem.get(), lighter);
  EXPECT_TRUE(lighter->GetComponent<HitShape>()->enabled());
  Up(finger_);
  Seconds(1.5f);
  EXPECT_FALSE(fire->activeSelf());
  EXPECT_EQ(lighter->parent(), nullptr);
}

}  // namespace
}  // namespace ph::test
