#include "activities/CurtainScript.h"
#include "activities/FlapCurtainScript.h"
#include "activities/WashroomCurtainScript.h"
#include "activities/showerScript.h"
#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/PlacingObjectData.h"
#include "flow/DoorScript.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "progress/GameManager.h"
#include "tests/activities/ActivityRoom.h"

namespace ph::test {
namespace {

// The three curtains of the house, in the rooms that have them: the bedroom window's (swapped at once), the
// shower's (animated) and the lounge window's pull curtain of flaps.
class CurtainTest : public ActivityRoom {
 protected:
  bool DoorUsable(const std::string& window) const { return Get<DoorScript>(window)->enabled(); }
  bool Open(const std::string& window) const { return Find(window + "/Open")->activeSelf(); }
  int Swishes() const { return d.sound.Count("oneshot", "sounds/curtain_swish.wav"); }
};

// The bedroom window stands at (1, 2.1): casements at x 0.15 and 1.85, the curtain's open pieces at x -0.55
// and 2.55, the sill with the plant at y 0.44.
TEST_F(CurtainTest, TheBedroomCurtainKeepsTheWindowsAndTheSillShutUntilItIsTappedOpen) {
  LoadRoom("3. Bedroom Scene");
  Look(1);
  auto* curtain = Get<CurtainScript>("Bedroom Window/Curtain");
  SceneObject* plant = Find("Bedroom Window/Sill/Spot/Window Plant");
  EXPECT_FALSE(curtain->isOpen);
  EXPECT_FALSE(DoorUsable("Bedroom Window/LeftWindow"));
  EXPECT_FALSE(Get<PlacingObjectData>("Bedroom Window/Sill")->enabled());

  Tap({0.15f, 2.1f, 0});  // a casement, through the curtain: the curtain opens, not the window
  EXPECT_TRUE(curtain->isOpen);
  EXPECT_FALSE(Find("Bedroom Window/Curtain/Closed")->activeSelf());
  EXPECT_TRUE(Find("Bedroom Window/Curtain/OpenLeft")->activeSelf());
  EXPECT_TRUE(Find("Bedroom Window/Curtain/OpenRight")->activeSelf());
  EXPECT_FALSE(Open("Bedroom Window/LeftWindow"));
  EXPECT_EQ(Swishes(), 1);
  EXPECT_TRUE(DoorUsable("Bedroom Window/RightWindow"));
  EXPECT_TRUE(Get<PlacingObjectData>("Bedroom Window/Sill")->enabled());
  EXPECT_FALSE(GameManager::windowOpened);

  Tap({0.15f, 2.1f, 0});
  EXPECT_TRUE(Open("Bedroom Window/LeftWindow"));
  EXPECT_TRUE(GameManager::windowOpened) << "one open window is enough";
  Tap({1, 4.6f, 0});  // above the glass: no piece there
  EXPECT_TRUE(curtain->isOpen);

  // What lay on the sill is an ordinary item now: it goes onto the table.
  Drag(plant->position() + Vec3{0, 0.8f, 0}, plant->position(), {{2.5f, -0.5f, 0}});
  Seconds(0.5f);
  EXPECT_EQ(plant->parent(), Find("Table"));

  Tap({-0.55f, 2.1f, 0});  // the left piece closes it again
  EXPECT_FALSE(curtain->isOpen);
  EXPECT_TRUE(Find("Bedroom Window/Curtain/Closed")->activeSelf());
  EXPECT_FALSE(DoorUsable("Bedroom Window/LeftWindow"));
  EXPECT_EQ(Swishes(), 2);
}

TEST_F(CurtainTest, ItemsLeftOnTheSillAreHeldBehindTheClosedCurtain) {
  LoadRoom("3. Bedroom Scene");
  Look(1);
  SceneObject* plant = Find("Bedroom Window/Sill/Spot/Window Plant");
  auto* item = plant->GetComponent<Interactable>();
  EXPECT_FALSE(item->enabled());
  EXPECT_FALSE(item->isAllowToDrag);
  // The curtain hangs in front of the sill: a touch there opens the curtain and leaves the plant lying.
  Vec3 grab = plant->position() + Vec3{0, 0.8f, 0};
  Down(grab);
  EXPECT_EQ(ItemMover::selectedItem, nullptr);
  EXPECT_TRUE(Get<CurtainScript>("Bedroom Window/Curtain")->isOpen);
  Up(grab);
  Seconds(0.1f);
  EXPECT_TRUE(item->isAllowToDrag);

  Down(grab);
  EXPECT_EQ(ItemMover::selectedItem.get(), plant);
  Up(grab);
  Seconds(0.5f);
  EXPECT_EQ(plant->parent(), Find("Bedroom Window/Sill/Spot")) << "put back where it was";
  Tap({2.55f, 2.1f, 0});
  EXPECT_FALSE(item->enabled());
  EXPECT_FALSE(item->isAllowToDrag);
}

// The shower curtain hangs from (1, 4.6): its opening area covers the knobs and the lever, its closing area is
// the gathered curtain at x -1.96..-0.5.
TEST_F(CurtainTest, TheShowerCurtainOpensWithItsAnimationAndOnlyThenFreesTheShower) {
  LoadRoom("4. Washroom Scene");
  Look(1);
  auto* curtain = Get<WashroomCurtainScript>("Shower Curtain");
  auto* shower = d.world.FindObjectOfType<showerScript>();
  HitShape* lever = Get<HitShape>("ShowerCorner/ShowerTiles/ShowerLever");
  EXPECT_FALSE(lever->enabled());
  EXPECT_FALSE(Get<HitShape>("Shower Curtain/CloseArea")->enabled());

  Tap({1, 0.6f, 0});  // on the lever, behind the curtain
  EXPECT_TRUE(curtain->stop) << "opening";
  EXPECT_FALSE(curtain->isOpen);
  EXPECT_FALSE(lever->enabled());
  EXPECT_EQ(Get<AnimationPlayer>("Shower Curtain/Curtain")->currentState(), "ShowerCurtainOpen");
  Tap({1, 0.6f, 0});  // ignored while it moves
  EXPECT_EQ(Swishes(), 1);

  ASSERT_TRUE(Until([&] { return curtain->isOpen; }, 1));
  EXPECT_FALSE(curtain->stop);
  EXPECT_TRUE(lever->enabled());
  EXPECT_FALSE(Get<HitShape>("Shower Curtain/OpenArea")->enabled());
  EXPECT_EQ(Get<SpriteView>("Shower Curtain/Curtain")->sprite->name, "sprites/washroom/shower_curtain_open.svg");
  bool leverWas = shower->showerLeverOpen;
  Tap({1, 0.6f, 0});
  EXPECT_NE(shower->showerLeverOpen, leverWas) << "the lever answers now";

  Tap({-1.2f, 1.3f, 0});
  EXPECT_TRUE(curtain->stop);
  EXPECT_FALSE(lever->enabled()) << "locked as soon as it starts to close";
  EXPECT_FALSE(Get<HitShape>("Shower Curtain/CloseArea")->enabled());
  ASSERT_TRUE(Until([&] { return !curtain->stop; }, 1));
  EXPECT_FALSE(curtain->isOpen);
  EXPECT_TRUE(Get<HitShape>("Shower Curtain/OpenArea")->enabled());
  EXPECT_FALSE(lever->enabled());
  EXPECT_EQ(Swishes(), 2);
}

TEST_F(CurtainTest, AnAnimationEndRaisedWhileTheShowerCurtainIsIdleCountsAsAnOpening) {
  LoadRoom("4. Washroom Scene");
  auto* curtain = Get<WashroomCurtainScript>("Shower Curtain");
  GameManager::animationComplete = true;
  d.Step();
  EXPECT_FALSE(GameManager::animationComplete) << "consumed";
  EXPECT_TRUE(curtain->isOpen);
  EXPECT_TRUE(Get<HitShape>("ShowerCorner/ShowerTiles/HotKnob")->enabled());
}

// The lounge window stands at (3, 2.1); its pull flap hangs at x 6 (maxX) and opens to x 0 (minX).
class FlapCurtainTest : public CurtainTest {
 protected:
  void SetUp() override {
    CurtainTest::SetUp();
    LoadRoom("6. Lounge Scene");
    Look(3);
    flaps = Get<FlapCurtainScript>("Lounge Window/Flaps");
    pull = Find("Lounge Window/Flaps/curtain (17)");
  }
  SceneObject* Flap(int i) const { return flaps->curtains[size_t(i - 1)].get(); }
  float RestX(int i) const { return flaps->curtainPositions[size_t(i - 1)]->position().x; }

  FlapCurtainScript* flaps = nullptr;
  SceneObject* pull = nullptr;
};

TEST_F(FlapCurtainTest, PullingTheLastFlapBunchesTheOthersAndTheWindowsOpenOnlyNearlyFullyOpen) {
  float cameraX = CameraController::instance->sceneObject().position().x;
  Down({6, 2, 0});
  EXPECT_EQ(flaps->selectedItem.get(), pull);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 1);
  EXPECT_EQ(pull->GetComponent<SpriteView>()->sortingLayerName, "Drag_Layer");
  MoveTo({3.1f, 2, 0}, 6);
  EXPECT_FLOAT_EQ(pull->position().x, 3.1f);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(Flap(i)->parent() == pull, RestX(i) >= 3.1f) << "flap " << i;
  EXPECT_FLOAT_EQ(Flap(12)->position().x, 3.1f);
  EXPECT_FALSE(DoorUsable("Lounge Window/LeftWindow"));

  MoveTo({0.6f, 2, 0}, 6);
  EXPECT_FALSE(DoorUsable("Lounge Window/LeftWindow")) << "0.6 is not open enough";
  MoveTo({-3, 2, 0}, 6);
  EXPECT_FLOAT_EQ(pull->position().x, 0) << "never past the open end";
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(Flap(i)->parent(), pull) << "flap " << i;
  EXPECT_TRUE(DoorUsable("Lounge Window/LeftWindow"));
  EXPECT_TRUE(DoorUsable("Lounge Window/RightWindow"));
  Up({-3, 2, 0});
  EXPECT_EQ(flaps->selectedItem, nullptr);
  EXPECT_EQ(pull->GetComponent<SpriteView>()->sortingLayerName, "Default_Layer");
  EXPECT_FLOAT_EQ(CameraController::instance->sceneObject().position().x, cameraX) << "the pull did not pan";
  EXPECT_TRUE(CameraController::instance->enabled());

  Seconds(0.1f);
  Tap({1.5f, 2.3f, 0});
  EXPECT_TRUE(Open("Lounge Window/LeftWindow"));
  EXPECT_TRUE(GameManager::windowOpened);

  // Back to closed: every flap returns to its place and the windows are held again.
  Down({0, 2, 0});
  MoveTo({6, 2, 0}, 10);
  Up({6, 2, 0});
  for (int i = 1; i <= 16; ++i) {
    EXPECT_EQ(Flap(i)->parent() == pull, false) << "flap " << i;
    EXPECT_FLOAT_EQ(Flap(i)->position().x, RestX(i)) << "flap " << i;
  }
  EXPECT_FALSE(DoorUsable("Lounge Window/LeftWindow"));
}

TEST_F(FlapCurtainTest, ATouchBesideThePullFlapPullsNothing) {
  Down({4, 2, 0});
  EXPECT_EQ(flaps->selectedItem, nullptr);
  MoveTo({1, 2, 0}, 6);
  Up({1, 2, 0});
  EXPECT_FLOAT_EQ(pull->position().x, 6);
  EXPECT_EQ(Flap(16)->parent()->name, "Flaps");
}

}  // namespace
}  // namespace ph::test
