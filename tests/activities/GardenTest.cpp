/*
 * Plays the lawn's garden with simulated touches: a bag sows a patch, the bucket waters it, the
 * plant grows frame by frame and a ripe vegetable goes into the crate. The first test runs these
 * stages as one chain, each relying on the state the one before left in the SoilHandler. The
 * others cover refused touches and odd cases; the last two skip the touches and call
 * GenerateVegetables or set the patch's fields directly.
 */
#include <gtest/gtest.h>

#include "activities/CultivationScript.h"
#include "activities/SoilHandler.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "tests/activities/LawnFixture.h"

namespace ph::test {
namespace {

class GardenTest : public LawnFixture {
 protected:
  // Looks the bag up by name rather than by path, so it does not matter which object it hangs on.
  // `i` must be 0 to 2; it is not checked.
  SceneObject* Bag(int i) {
    const char* names[] = {"Carrot Seed Bag", "Tomato Seed Bag", "Cabbage Seed Bag"};
    return d.world.Find(names[i]);
  }
  // The number is part of the scene's object name, not an index: Soil(1) is "Garden/Soil 1".
  SoilHandler* Soil(int i) { return Find("Garden/Soil " + std::to_string(i))->GetComponent<SoilHandler>(); }
  SceneObject* Bucket() { return d.world.Find("Water Bucket"); }
  // Takes `item` by its middle and lets it touch the soil patch `soil`.
  void DragOnto(SceneObject* item, SoilHandler* soil, float lift = 0.5f) {
    Vec3 grip = item->position() + Vec3{0, lift, 0};
    // `lift` cancels out of the finger's travel, which is the way from the item's pivot to the
    // patch's plus 0.1 up. With a lift of 0.5 the finger starts 0.5 above the one and ends 0.6
    // above the other.
    Drag(grip, soil->sceneObject().position() + Vec3{0, lift + 0.1f, 0});
  }
  std::vector<SceneObject*> Vegetables(SoilHandler* soil) {
    std::vector<SceneObject*> out;
    // The patch must already have a plant with this branch, as neither lookup is checked.
    for (SceneObject* point : soil->plant->FindDescendant("Full/Vegetable Points")->children())
      for (SceneObject* v : point->children()) out.push_back(v);
    return out;
  }
};

TEST_F(GardenTest, APlantIsSownWateredGrownAndPicked) {
  SceneObject* bag = Bag(0);
  SoilHandler* soil = Soil(1);
  ASSERT_EQ(CultivationScript::SeedHolder(bag)->childCount(), 1) << "every bag starts with its seed";
  d.StepSeconds(0.5f);  // the first visit settles the potting table's bags on their points

  DragOnto(bag, soil);
  EXPECT_TRUE(d.log.Contains("Collided With Soil 1"));
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr) << "the finger let go of the bag";
  d.StepSeconds(4.0f);

  EXPECT_TRUE(soil->soilOccupied);
  EXPECT_EQ(bag->parent(), Find("Garden/Potting Table/Bag 1")) << "back on the table";
  EXPECT_EQ(bag->GetComponent<SpriteView>()->sortingOrder, 16);
  EXPECT_EQ(ItemMover::instance->minScaling, 0.6f);
  ASSERT_TRUE(soil->seed);
  EXPECT_EQ(soil->seed->name, "Carrot Seed");
  EXPECT_EQ(soil->seed->parent(), nullptr);
  EXPECT_NEAR(soil->seed->position().x, soil->sceneObject().position().x + 0.16f, 0.2f) << "fell onto the patch";
  // The lower edge of the seed's shape is measured, not its pivot: -2.9 + 0.42 puts it at -2.48.
  EXPECT_NEAR(soil->seed->GetComponent<HitShape>()->bounds().min().y, -2.9f + 0.42f, 0.03f) << "on the catcher";
  EXPECT_EQ(CultivationScript::SeedHolder(bag)->childCount(), 1) << "the bag has a new seed";
  auto vegetables = Vegetables(soil);
  ASSERT_EQ(vegetables.size(), 3u);
  for (SceneObject* v : vegetables) {
    EXPECT_EQ(v->name, "Carrot");
    // The vegetables exist from the sowing on, shrunk to nothing; the same pointers are checked at
    // full size after growth.
    EXPECT_EQ(v->localScale(), Vec3(0, 0, 0));
    EXPECT_EQ(v->GetChild(1)->GetComponent<SpriteView>()->sortingOrder, 27650 + 1 + 3);
  }

  SceneObject* bucket = Bucket();
  DragOnto(bucket, soil, 0.6f);
  d.StepSeconds(6.5f);
  EXPECT_TRUE(soil->cultivatingSoil);
  EXPECT_FALSE(soil->seed) << "the watered seed is gone";
  EXPECT_EQ(bucket->position(), Vec3(6.56f, -3.5f, 0));
  EXPECT_EQ(d.sound.Count("play", "sounds/watering_pour.wav"), 1);

  // Growing: one step a frame, through the looks.
  SceneObject* plant = soil->plant.get();
  // One counter serves both loops, so growth that stalls runs into the caps of 2000 and 3000
  // frames and fails the checks instead of hanging. The first loop stops at a fill of about 0.457,
  // where child 2 is the look on show.
  int frames = 0;
  while (soil->fillAmount < 3.2f / 7 && frames++ < 2000) d.Step();
  EXPECT_TRUE(plant->GetChild(2)->activeSelf());
  EXPECT_FALSE(plant->GetChild(0)->activeSelf());
  d.StepSeconds(0.6f);
  for (SceneObject* leaf : plant->FindDescendant("Young/Leaves")->children())
    EXPECT_EQ(leaf->localScale(), Vec3::One());
  while (!soil->plantGrown && frames++ < 3000) d.Step();
  ASSERT_TRUE(soil->plantGrown);
  // The fill is back at 0 once the plant is grown, so completion has to be read from plantGrown.
  EXPECT_EQ(soil->fillAmount, 0);
  EXPECT_TRUE(plant->GetChild(3)->activeSelf());
  for (SceneObject* v : vegetables) {
    EXPECT_EQ(v->localScale(), Vec3::One());
    auto* ripe = v->GetChild(1)->GetComponent<Interactable>();
    EXPECT_TRUE(ripe->enabled());
    EXPECT_TRUE(ripe->isAllowToDrag);
    ASSERT_FALSE(ripe->arrayOfAreasToCollideWith.empty()) << "the template had no places for the areas";
    EXPECT_EQ(&ripe->arrayOfAreasToCollideWith[0]->sceneObject(), Find("Garden/Crate"));
    EXPECT_FLOAT_EQ(v->GetChild(1)->GetComponent<SpriteView>()->color.a, 1);
    EXPECT_FLOAT_EQ(v->GetChild(0)->GetComponent<SpriteView>()->color.a, 0);
  }

  // Picked and laid in the crate.
  PanTo(6.1f);
  // What the player picks is child 1, the ripe look, not the vegetable object that carries both
  // looks.
  SceneObject* carrot = vegetables[0]->GetChild(1);
  Drag(carrot->position() + Vec3{0, 0.4f, 0}, Find("Garden/Crate")->position() + Vec3{-1, 1.2f, 0});
  d.StepSeconds(0.6f);
  ASSERT_NE(carrot->parent(), nullptr);
  EXPECT_EQ(carrot->parent()->parent(), Find("Garden/Crate"));

  // One plant per visit: the patch takes no second seed.
  d.log.Clear();
  DragOnto(Bag(1), soil);
  // The log was cleared because the first sowing wrote this same message.
  EXPECT_TRUE(d.log.Contains("Collided With Soil 1"));
  EXPECT_EQ(ItemMover::selectedItem.get(), Bag(1)) << "the bag stays in the hand";
}

TEST_F(GardenTest, TheBucketOnABarePatchAndASecondBagInFlightChangeNothing) {
  SceneObject* bucket = Bucket();
  DragOnto(bucket, Soil(2), 0.6f);
  d.StepSeconds(1.0f);
  EXPECT_FALSE(Soil(2)->cultivatingSoil);
  EXPECT_TRUE(bucket->GetComponent<HitShape>()->enabled());

  // Two bags on one patch while the first is still on its way: one plant.
  DragOnto(Bag(0), Soil(3));
  d.Step(5);
  // Five frames are far fewer than the four seconds the first test allows for a sowing, so the
  // first bag is still busy.
  DragOnto(Bag(2), Soil(3));
  EXPECT_EQ(ItemMover::selectedItem.get(), Bag(2)) << "the second bag stays in the hand";
  d.StepSeconds(4.5f);
  auto vegetables = Vegetables(Soil(3));
  ASSERT_EQ(vegetables.size(), 3u);
  // The second bag is the cabbage one, so a second sowing would show in the names or in the count
  // of three.
  for (SceneObject* v : vegetables) EXPECT_EQ(v->name, "Carrot");
}

// A bag the garden does not list grows the vegetables of the first one.
TEST_F(GardenTest, AnUnknownBagGrowsTheFirstVegetable) {
  auto* garden = Find("Main Camera")->GetComponent<CultivationScript>();
  SceneObject* stranger = d.world.CreateObject("Stranger Bag");
  garden->GenerateVegetables(*Soil(2)->plant, *stranger);
  for (SceneObject* v : Vegetables(Soil(2))) EXPECT_EQ(v->name, "Carrot");
}

// With a step wider than a stage's window the stage never happens: the full look stays hidden.
TEST_F(GardenTest, AStepWiderThanAWindowSkipsItsStage) {
  SoilHandler* soil = Soil(2);
  soil->diffAmount = 0.03f;
  // Setting both flags by hand starts growth without a seed or water. Sixty steps of 0.03 add up
  // to 1.8.
  soil->soilOccupied = soil->cultivatingSoil = true;
  d.Step(60);
  EXPECT_TRUE(soil->plantGrown);
  EXPECT_FALSE(soil->plant->GetChild(3)->activeSelf());
}

}  // namespace
}  // namespace ph::test
