/*
 * The shipped bedroom is loaded into a headless driver and its dog is checked at rest, then
 * dragged from place to place. `Walk` turns world points into a touch drag and lets the room
 * settle, after which the tests read the dog's parent, position and animation state. The asset
 * root is shared by the whole process, so it is set before the scene loads and put back after each
 * test.
 */
#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "core/PlacingObjectData.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"

namespace ph::test {
namespace {

// The family's dog in the shipped bedroom, dragged about with real touches.
class BedroomDogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
    d.Step(2);
    dog = d.world.FindByPath("Dog");
    ASSERT_NE(dog, nullptr);
  }
  void TearDown() override { Assets::SetRoot("assets"); }

  // Drags the dog by its belly so that its feet land at `feet`, and waits until it has settled.
  void Walk(Vec3 feet) {
    // The same offset is added to both ends, so it cancels out: for feet at (0.5, -3.8) the touch
    // is released at (0.5, -3.4).
    Vec3 chest{0, 0.4f, 0};
    d.Drag(d.ToScreen(dog->position() + chest), d.ToScreen(feet + chest), 8);
    d.StepSeconds(0.8f);
  }
  CharacterManager* Manager() { return dog->GetComponent<CharacterManager>(); }
  std::string State() { return dog->GetComponent<AnimationPlayer>()->currentState(); }

  HeadlessDriver d;
  SceneObject* dog = nullptr;
};

TEST_F(BedroomDogTest, TheDogStandsWaggingWithPawsThatHoldAndNothingToWear) {
  CharacterManager* cm = Manager();
  EXPECT_EQ(dog->tag, "Character");
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(cm->arrayOfDress.empty());
  EXPECT_TRUE(cm->arrayOfPants.empty());
  ASSERT_EQ(cm->arrayOfHands.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(cm->arrayOfHands[i]) << i;
    EXPECT_EQ(cm->arrayOfHands[i]->parent()->name, i == 0 ? "LeftArm_3" : "RightArm_3");
    // The first child of a hand is the point that carries what the hand holds.
    EXPECT_EQ(cm->arrayOfHands[i]->GetChild(0)->name, "Grip");
  }
  EXPECT_EQ(cm->GetLowesetSortingOrder(), Interactable::DepthValue(dog->position().y) * 42 + 10);
  EXPECT_EQ(dog->GetChild(2)->name, "Lock");
  SceneObject* tail = d.world.FindByPath("Dog/SpriteMeshes/Body/Tail");
  ASSERT_NE(tail, nullptr);
  // Taken before time passes; a quarter of a second later the angle must differ.
  float before = tail->localEulerAngles().z;
  d.StepSeconds(0.25f);
  EXPECT_NE(tail->localEulerAngles().z, before) << "the tail wags";
}

// The four walks form one journey, each starting where the last one ended, so their order matters.
TEST_F(BedroomDogTest, DraggedTheDogLandsOnTheFloorOnTheRugAndOnTheSofa) {
  Walk({0.5f, -3.8f, 0});
  EXPECT_EQ(dog->parent(), nullptr);
  EXPECT_NEAR(dog->position().x, 0.5f, 1e-3);
  EXPECT_NEAR(dog->position().y, -3.8f, 1e-3);
  EXPECT_EQ(Manager()->GetLowesetSortingOrder(), Interactable::DepthValue(dog->position().y) * 42 + 10)
      << "its depth among no other characters";
  EXPECT_EQ(State(), "Idle");

  Walk({-6.3f, -3.9f, 0});
  EXPECT_EQ(dog->parent(), d.world.FindByPath("Rug/Right")) << "the rug's nearest point";
  EXPECT_EQ(State(), "Idle");

  Walk({-1.35f, -0.5f, 0});
  EXPECT_EQ(dog->parent(), d.world.FindByPath("Sofa/Left/Seat/Point"));
  EXPECT_EQ(State(), "SittingAnimation");
  d.Step(2);
  EXPECT_FALSE(d.world.FindByPath("Sofa/Left/Seat")->GetComponent<PlacingObjectData>()->enabled())
      << "the dog takes the seat";

  // Leaving the sofa must also free the seat, which the walk before had switched off.
  Walk({-2.4f, -3.35f, 0});
  EXPECT_EQ(dog->parent(), nullptr);
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(d.world.FindByPath("Sofa/Left/Seat")->GetComponent<PlacingObjectData>()->enabled());
}

}  // namespace
}  // namespace ph::test
