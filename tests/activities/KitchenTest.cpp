/*
 * Plays the kitchen's sink and stove by touch. A dirty dish laid in the sink raises the static
 * GameManager::washDish, and the open tap then fades the dirt until the flag drops; taking the
 * dish out drops it too. The stove steams while its flame is lit and a single thing sits on the
 * cooking point. Most steps are real drags and taps, but the last test also reparents objects and
 * fires the placed event itself, to tell that path from the per-frame check.
 */
#include "activities/StoveHandler.h"
#include "activities/TapHandler.h"
#include "core/PlacingObjectData.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "progress/GameManager.h"
#include "tests/activities/ActivityRoom.h"
#include "tests/activities/Rooms.h"

namespace ph::test {
namespace {

class KitchenTest : public ActivityRoom {
 protected:
  void SetUp() override {
    ActivityRoom::SetUp();
    LoadRoom("5. Kitchen Scene");
    Look(3);
  }
  // Picks `item` up by its middle and lets it go with its pivot at `to`; frames follow until it has landed.
  void Put(SceneObject* item, Vec3 to) {
    // The finger grips the middle of the shape while `to` is meant for the pivot, so Drag is given
    // both the grip and the pivot's present position.
    Vec3 grab = item->GetComponent<HitShape>()->bounds().center;
    Drag(grab, item->position(), {to}, 6);
    Seconds(0.6f);
  }
  // Child 0 is the dirt layer and its alpha is the amount left: 1 is untouched, 0 or less is
  // washed off.
  float Dirt(const SceneObject* dish) const { return dish->GetChild(0)->GetComponent<SpriteView>()->color.a; }
  Vec3 SinkPoint() const { return Find("Sink/Sink Area/Dish Point")->position(); }
  Vec3 TapPoint() const { return Find("Sink/Kitchen Tap")->position() + Vec3{0, 0.6f, 0}; }
  bool Steaming() const { return Get<ParticleEffect>("Stove/Steam")->isEmitting(); }
  Vec3 Burner() const { return Find("Stove/Cooking Area/Cooking Point")->position(); }
  // The stove's knobs switch its flame on and off.
  void Knobs() { Tap(Find("Stove/Knobs")->position()); }
};

TEST_F(KitchenTest, TheTapWashesTheDirtyDishInTheSinkAndTheCleanDishIsPutAway) {
  SceneObject* dish = Find("KitchenTable/Top 1/Dish");
  Tap(TapPoint());
  EXPECT_TRUE(Get<TapHandler>("Sink/Kitchen Tap")->tapOpen) << "open over an empty sink: nothing to wash";
  // The tap toggles, so this second touch closes it again and the dish below meets a closed tap.
  Tap(TapPoint());
  EXPECT_FALSE(Get<TapHandler>("Sink/Kitchen Tap")->tapOpen);

  Put(dish, SinkPoint());
  EXPECT_EQ(dish->parent(), Find("Sink/Sink Area/Dish Point"));
  EXPECT_TRUE(d.log.Contains("Dish"));
  EXPECT_TRUE(GameManager::washDish);
  Seconds(0.5f);
  EXPECT_EQ(Dirt(dish), 1) << "the tap is closed";

  Tap(TapPoint());
  // Tap lets frames pass in which washing has already begun, so the rate is measured from here and
  // not from 1: 50 frames at 0.01 take off 0.5.
  float washing = Dirt(dish);
  EXPECT_LT(washing, 1);
  d.Step(50);
  EXPECT_NEAR(washing - Dirt(dish), 0.5f, 1e-4) << "0.01 a frame";
  EXPECT_TRUE(GameManager::washDish);
  ASSERT_TRUE(Until([&] { return !GameManager::washDish; }, 1));
  // The last step may carry the alpha below zero, so this is not a test for equality.
  EXPECT_LE(Dirt(dish), 0);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/sparkle.wav"), 1);
  EXPECT_TRUE(Get<ParticleEffect>("Sink/Wash Sparkle")->isPlaying());
  EXPECT_EQ(Find("Sink/Wash Sparkle")->position(), dish->position());
  EXPECT_TRUE(d.log.Contains("Dirt"));

  Put(dish, Find("DishRack/Slot 1")->position() + Vec3{0, 0.6f, 0});  // over the rack, above the worktop
  EXPECT_EQ(dish->parent(), Find("DishRack/Slot 1"));
  Put(dish, SinkPoint());
  EXPECT_EQ(dish->parent(), Find("Sink/Sink Area/Dish Point"));
  EXPECT_FALSE(GameManager::washDish) << "a dish is washed once";
  Seconds(0.5f);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/sparkle.wav"), 1);
}

TEST_F(KitchenTest, TakingTheDirtyDishOutOfTheSinkClearsTheWash) {
  SceneObject* bowl = Find("KitchenTable/Top 3/Bowl");
  Put(bowl, SinkPoint());
  ASSERT_TRUE(GameManager::washDish);
  Put(bowl, Find("DishRack/Slot 2")->position() + Vec3{0, 0.6f, 0});
  EXPECT_FALSE(GameManager::washDish);
  Tap(TapPoint());
  // Had the flag survived, 30 frames under the open tap would have taken off about 0.3.
  d.Step(30);
  EXPECT_EQ(Dirt(bowl), 1);
}

TEST_F(KitchenTest, TheStoveSteamsWhileOneThingSitsOnTheLitBurner) {
  SceneObject* flame = Find("Stove/Flame");
  SceneObject* egg = Find("LowerCabinets/Worktop/Worktop 3/Egg");
  Put(egg, Burner());
  EXPECT_EQ(egg->parent(), Find("Stove/Cooking Area/Cooking Point"));
  EXPECT_TRUE(d.log.Contains("Egg"));
  EXPECT_FALSE(Steaming()) << "no flame, no steam";
  // Down is used in place of Knobs() so that the flame and steam can be read while the finger is
  // still on the knob, with no further frame run.
  Down(Find("Stove/Knobs")->position());
  EXPECT_TRUE(flame->activeSelf());
  EXPECT_TRUE(Steaming()) << "the knob is turned before the stove looks at its burner";
  Up(finger_);
  Seconds(0.1f);
  Down(Find("Stove/Knobs")->position());
  EXPECT_FALSE(flame->activeSelf());
  // Putting the flame out is given one more frame before the steam is read, unlike lighting it.
  d.Step();
  EXPECT_FALSE(Steaming());
  Up(finger_);
  Seconds(0.1f);

  Knobs();
  // The knob has been turned on, off and on again; only the two turns to on count.
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/stove_click.wav"), 2) << "it clicks when it goes on";
  Put(egg, {6, -4, 0});
  EXPECT_FALSE(Steaming()) << "nothing on the cooking point";
  SceneObject* pot = Find("Stove/Right Burner/Burner Point/Pot");
  Put(pot, Burner());
  EXPECT_TRUE(Steaming()) << "any single thing steams, food or not";

  // A second thing on the point keeps whatever the steam was doing.
  d.world.CreateObject("Lid", Find("Stove/Cooking Area/Cooking Point"));
  // Pot and Lid make two children on the point, so the flame going out does not stop the steam.
  Knobs();
  EXPECT_FALSE(flame->activeSelf());
  d.Step(3);
  EXPECT_TRUE(Steaming());
}

TEST_F(KitchenTest, FoodDroppedOnALitStoveSteamsAtOnce) {
  Knobs();
  SceneObject* toast = Find("LowerCabinets/Worktop/Worktop 1/Toast");
  SceneObject* point = Find("Stove/Cooking Area/Cooking Point");
  auto* stove = Get<StoveHandler>("Stove/Cooking Area");
  Vec3 grab = toast->GetComponent<HitShape>()->bounds().center;
  Down(grab);
  // Put would wait 0.6 seconds and hide the frame in which steam starts, so the drag is spelled
  // out. The finger travels as far as the pivot has to: from the toast's position to the burner.
  MoveTo(grab + (Burner() - toast->position()), 6);
  Up(finger_);
  ASSERT_TRUE(Until([&] { return toast->parent() == point; }, 0.2f));
  d.Step();
  EXPECT_TRUE(Steaming()) << "the frame after it is on the point";
  EXPECT_TRUE(stove->isParticleSystemPlayed);
  Seconds(0.6f);
  Put(toast, {6, -4, 0});
  EXPECT_FALSE(Steaming());
  EXPECT_FALSE(stove->isParticleSystemPlayed);

  // The placed event itself starts the steam for food, before the frame's own check; not for anything else.
  auto* area = Get<PlacingObjectData>("Stove/Cooking Area");
  SceneObject* pot = Find("Stove/Right Burner/Burner Point/Pot");
  // No frame runs between reparenting and the event, so only the event could start steam here. The
  // flame is still lit from the start of the test.
  pot->SetParent(point);
  area->PlayObjectPlacedEvent(point);
  EXPECT_FALSE(Steaming());
  pot->SetParent(nullptr);
  // The pot is off the point and this frame lets the stove see it empty, so the toast arrives as
  // the single thing there.
  d.Step();
  toast->SetParent(point);
  area->PlayObjectPlacedEvent(point);
  EXPECT_TRUE(Steaming());
  EXPECT_TRUE(d.log.Contains("Toast"));
}

}  // namespace
}  // namespace ph::test
