/*
 * Checks how a chest hands out its toys: in turn, straight into the finger, from its spare
 * children, or not at all. AddChest builds the chest, and a test changes its fields before the
 * first Step, which hides the toys and locks them against dragging. After that each TapChest is
 * one request, judged by currentIndexToActive, the toy's parent and its position.
 * ItemMover::selectedItem and CameraController::stop are static, so a test that presses a finger
 * down also lets it go.
 */
#include <gtest/gtest.h>

#include "roomstate/ObjectGenerator.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

// A toy chest at (-4, -2) handing out prepared toys, tapped with real touches.
class GeneratorTest : public RoomFixture {
 protected:
  // Builds a chest whose shape spans x -5 to -3 and y -2 to -0.5, so TapChest's point (-4, -1.2)
  // falls inside it. The caller must step once before tapping.
  ObjectGenerator* AddChest(int toys) {
    SceneObject* chest = d.world.CreateObject("Chest");
    chest->SetPosition({-4, -2, 0});
    auto* view = chest->AddComponent<SpriteView>();
    view->sprite = Assets::Sprite(Svg("chest", 200, 150));
    view->sortingOrder = 50;
    auto* shape = chest->AddComponent<HitShape>();
    shape->size = {2, 1.5f};
    shape->offset = {0, 0.75f};
    shape->isTrigger = true;
    // Created before the toys, so it is the chest's first child; the finite chest's test relies on
    // that order. Its world place is (-4 + 2, -2 - 0.6) = (-2, -2.6), where the toys are expected
    // to land.
    SceneObject* point = d.world.CreateObject("Out", chest);
    point->SetLocalPosition({2, -0.6f, 0});  // on the floor, right of the chest
    auto* generator = chest->AddComponent<ObjectGenerator>();
    generator->instantiationPoint = point;
    generator->isObjectToHideAutoAtStart = true;
    generator->tappingSound = Sound("lid.wav");
    for (int i = 0; i < toys; ++i) {
      SceneObject* toy = AddItem("Toy " + std::to_string(i), {-4, -1.5f, 0}, 30000 + i);
      toy->SetParent(chest, true);
      generator->arrayOfObjectsHolding.push_back(toy);
    }
    return generator;
  }
  void TapChest() {
    d.Tap(Screen({-4, -1.2f, 0}));
    d.Step();
  }
  // The second argument lets the search find inactive objects too, which is needed while the toys
  // are still hidden.
  SceneObject* Toy(int i) { return d.world.Find("Toy " + std::to_string(i), true); }
};

TEST_F(GeneratorTest, EachTapHandsOutTheNextToyAndTheFourthTakesTheFirstBack) {
  ObjectGenerator* chest = AddChest(3);
  d.Step();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Toy(i)->activeSelf());
    EXPECT_FALSE(Toy(i)->GetComponent<Interactable>()->isAllowToDrag);
  }
  TapChest();
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/lid.wav"), 1);
  SceneObject* first = Toy(0);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(first->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(first->position(), Vec3(-2, -2.6f, 0)) << "dropped on the floor at the hand-out point";
  EXPECT_EQ(chest->currentIndexToActive, 1);

  DragItem({-2, -2.4f, 0}, {3, -3, 0});  // carried away
  Release();
  TapChest();
  TapChest();
  EXPECT_TRUE(Toy(2)->activeSelf());
  // With three toys the index has run past the last one, so this tap starts over: toy 0 is fetched
  // from where it was carried and the index becomes 1 again.
  TapChest();
  EXPECT_EQ(chest->currentIndexToActive, 1);
  EXPECT_EQ(first->position(), Vec3(-2, -2.6f, 0)) << "taken back to the hand-out point";
}

TEST_F(GeneratorTest, ATapWhileAnotherItemIsDraggedHandsOutNothingButHoldsTheRoomStill) {
  ObjectGenerator* chest = AddChest(1);
  SceneObject* ball = AddItem("Ball", {3, -3, 0});
  d.Step();
  d.TouchDown(Screen({3, -2.8f, 0}));
  d.Step();
  ASSERT_EQ(ItemMover::selectedItem.get(), ball);
  // Called directly, since the one finger is already holding the ball.
  chest->OnPointerDown();
  EXPECT_EQ(chest->currentIndexToActive, 0);
  EXPECT_FALSE(Toy(0)->activeSelf());
  EXPECT_TRUE(CameraController::stop);
  d.TouchUp(Screen({3, -2.8f, 0}));
  Release();
  EXPECT_FALSE(CameraController::stop);
}

TEST_F(GeneratorTest, APickingChestPutsTheToyInTheFingerToBeDroppedWhereItIsLetGo) {
  ObjectGenerator* chest = AddChest(2);
  chest->isObjectPickWhenClick = true;
  d.Step();
  Vec3 at{-4, -1.2f, 0};
  d.TouchDown(Screen(at));
  d.Step();
  SceneObject* toy = Toy(0);
  EXPECT_EQ(ItemMover::selectedItem.get(), toy);
  EXPECT_NEAR(toy->position().x, -4, 1e-3);
  for (int i = 1; i <= 5; ++i) {
    // Moves in five even steps, one a frame: the first goes to (-2.8, -1.56), the fifth exactly to
    // (2, -3).
    d.TouchMove(Screen(Vec3::Lerp(at, {2, -3, 0}, i / 5.0f)));
    d.Step();
  }
  d.TouchUp(Screen({2, -3, 0}));
  d.Step();
  Release();
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr);
  EXPECT_NEAR(toy->position().x, 2, 1e-3);
  EXPECT_NEAR(toy->position().y, -3, 1e-3) << "on the floor, where it was let go";
  EXPECT_EQ(toy->GetComponent<SpriteView>()->sortingOrder, Interactable::DepthValue(-3) * 35);
}

TEST_F(GeneratorTest, AUsedUpFiniteChestHandsOutItsExtraChildrenUntilOneIsLeft) {
  ObjectGenerator* chest = AddChest(1);
  chest->isGenerateInfinite = false;
  SceneObject* spare = AddItem("Spare", {-4, -1.5f, 0});
  spare->SetParent(&chest->sceneObject(), true);
  // The spare is a child of the chest but not in arrayOfObjectsHolding. It is hidden here so that
  // finding it active later proves the tap did it.
  spare->SetActive(false);
  d.Step();
  TapChest();  // the toy
  TapChest();  // the second child now: the spare (the hand-out point is the first)
  EXPECT_TRUE(spare->activeSelf());
  EXPECT_EQ(spare->parent(), nullptr);
  EXPECT_EQ(spare->position(), Vec3(-2, -2.6f, 0));
  EXPECT_TRUE(spare->GetComponent<Interactable>()->isAllowToDrag);
  // The index counts only the listed toys, so handing out the spare leaves it at 1.
  EXPECT_EQ(chest->currentIndexToActive, 1);
  TapChest();  // only the hand-out point is left
  EXPECT_EQ(chest->sceneObject().childCount(), 1);
}

TEST_F(GeneratorTest, AnEmptyChestAndANegativeCountHandOutNothingAmiss) {
  ObjectGenerator* empty = AddChest(0);
  d.Step();
  TapChest();
  EXPECT_EQ(empty->currentIndexToActive, 0);
  // The lid sounds even when there is nothing to hand out.
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/lid.wav"), 1);
  // The next chest stands in the same place, so the empty one must be gone before that spot is
  // tapped again.
  d.world.DestroyImmediate(&empty->sceneObject());
  d.Step();

  ObjectGenerator* chest = AddChest(2);
  d.Step();
  // A plain remainder would not mend this: -3 % 2 is -1 in C++, still outside the list. The tap
  // has to act as if the index were 0.
  chest->currentIndexToActive = -3;
  TapChest();
  EXPECT_TRUE(Toy(0)->activeSelf());
  EXPECT_EQ(chest->currentIndexToActive, 1);
}

}  // namespace
}  // namespace ph::test
