/*
 * Simulated touches check how an item is picked, follows the finger and is let go. Touch input
 * takes effect when the world steps, so a test adds its items, steps once, and steps again after a
 * touch before looking at the result. The held item is in the static ItemMover::selectedItem, and
 * CameraController::stop keeps the view still meanwhile. After a lift a short delay passes before
 * the drop runs and the camera is freed; Release() waits it out.
 */
#include "platform/render/Assets.h"
#include "tests/core/RoomFixture.h"

namespace ph::test {
namespace {

class DragTest : public RoomFixture {};

// Both touches land where two items overlap. At x = 0.05 order 20 beats 10; at x = 4.05 both
// orders are 5, so the item added first wins.
TEST_F(DragTest, PicksTheItemDrawnInFrontAndTheFirstOnATie) {
  SceneObject* back = AddItem("Back", {0, -3, 0}, 10);
  SceneObject* front = AddItem("Front", {0.1f, -3, 0}, 20);
  SceneObject* tieA = AddItem("TieA", {4, -3, 0}, 5);
  SceneObject* tieB = AddItem("TieB", {4.1f, -3, 0}, 5);
  d.Step();
  d.TouchDown(Screen({0.05f, -2.8f, 0}));
  d.Step();
  EXPECT_EQ(ItemMover::selectedItem.get(), front);
  d.TouchUp(Screen({0.05f, -2.8f, 0}));
  d.Step();
  Release();
  d.TouchDown(Screen({4.05f, -2.8f, 0}));
  d.Step();
  EXPECT_EQ(ItemMover::selectedItem.get(), tieA);
  d.TouchUp(Screen({4.05f, -2.8f, 0}));
  Release();
  (void)back;
  (void)tieB;
}

// At the same place the fixed item has order 50 against 1, so the pick must pass over it rather
// than stop at the topmost item.
TEST_F(DragTest, ANonDraggableItemInFrontDoesNotBlockThePick) {
  SceneObject* behind = AddItem("Behind", {0, -3, 0}, 1);
  SceneObject* fixed = AddItem("Fixed", {0, -3, 0}, 50);
  fixed->GetComponent<Interactable>()->isAllowToDrag = false;
  d.Step();
  d.TouchDown(Screen({0, -2.8f, 0}));
  d.Step();
  EXPECT_EQ(ItemMover::selectedItem.get(), behind);
}

TEST_F(DragTest, FollowsTheFingerClampedToThePlayfieldAndGrowsAsItComesDown) {
  SceneObject* ball = AddItem("Ball", {0, 0.5f, 0});
  d.Step();
  d.TouchDown(Screen({0, 0.6f, 0}));
  d.Step();
  EXPECT_EQ(ball->parent(), nullptr);
  EXPECT_EQ(ball->GetComponent<SpriteView>()->sortingLayerName, "Drag_Layer");
  EXPECT_TRUE(CameraController::stop);
  // The ball was grabbed 0.1 above its position and keeps that offset, so a finger at y = -2.9
  // puts it at -3.
  d.TouchMove(Screen({3, -2.9f, 0}));
  d.Step();
  EXPECT_NEAR(ball->position().x, 3, 1e-3);
  EXPECT_NEAR(ball->position().y, -3, 1e-3);
  EXPECT_NEAR(ball->localScale().x, 1.0f, 1e-5);
  // The ball is now at y = -1, halfway between scale 0.4 at y = 0 and 1.0 at y = -2, hence 0.7.
  d.TouchMove(Screen({-2, -0.9f, 0}));
  d.Step();
  EXPECT_NEAR(ball->localScale().x, 0.7f, 1e-4);
  d.TouchMove(Screen({6, 7, 0}));  // above the top of the view: it stops with its top on the view's edge
  d.Step();
  // At full size the sprite reaches 0.5 above the ball's position; at scale 0.4 that is 0.2, so
  // the position stops at 4.8.
  EXPECT_NEAR(ball->position().y, 5.0f - 0.5f * 0.4f, 1e-3);
  EXPECT_NEAR(ball->GetComponent<SpriteView>()->bounds().max().y, 5.0f, 1e-3);
  EXPECT_NEAR(ball->position().x, 6, 1e-3);
  d.TouchUp(Screen({6, 7, 0}));
  d.Step();
  EXPECT_EQ(ball->GetComponent<SpriteView>()->sortingLayerName, "Default_Layer");
}

TEST_F(DragTest, WhatIsDrawnStaysInTheViewAtItsTopAndBottomEdges) {
  SceneObject* teddy = AddItem("Teddy", {-2, -3, 0}, 1, {1, 2});  // stands: its pivot is at its feet
  SceneObject* lantern = AddItem("Lantern", {2, -3, 0}, 1, {1, 1});
  lantern->GetComponent<SpriteView>()->sprite = Assets::Sprite(Svg("lantern", 100, 100, false));  // hangs
  lantern->GetComponent<HitShape>()->offset = {0, 0};
  d.Step();
  DragItem({-2, -2.5f, 0}, {-2, 9, 0});
  EXPECT_NEAR(teddy->GetComponent<SpriteView>()->bounds().max().y, 5, 1e-3);
  Release();
  DragItem({2, -3, 0}, {2, -9, 0});
  EXPECT_NEAR(lantern->GetComponent<SpriteView>()->bounds().min().y, -5, 1e-3);
}

TEST_F(DragTest, IgnoredItemsPlayTheirTapAndFreezeTheCameraButStay) {
  SceneObject* sheet = AddItem("Tissue 1", {0, -3, 0});
  sheet->GetComponent<Interactable>()->tappingSound = Sound("tap.wav");
  SceneObject* lookalike = d.world.CreateObject("Tissue 1");  // matched by name
  mover->ignoringItems.push_back(lookalike);
  d.Step();
  DragItem({0, -2.8f, 0}, {3, -3, 0});
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/tap.wav"), 1);
  // The finger is already up here, but the flag clears only after the release delay.
  EXPECT_TRUE(CameraController::stop);
  EXPECT_EQ(sheet->position(), Vec3(0, -3, 0));
  Release();
  EXPECT_FALSE(CameraController::stop);
  EXPECT_FALSE(mover->stop);
}

// The early touch is dropped as a whole: its later move must not shift B either.
TEST_F(DragTest, ATouchWithinTheReleaseDelayIsIgnored) {
  SceneObject* a = AddItem("A", {0, -3, 0});
  SceneObject* b = AddItem("B", {4, -3, 0});
  d.Step();
  DragItem({0, -2.8f, 0}, {1, -3, 0});
  d.TouchDown(Screen({4, -2.8f, 0}));  // 1/60 s after the finger lifted
  d.Step();
  EXPECT_NE(ItemMover::selectedItem.get(), b);
  d.TouchMove(Screen({5, -3, 0}));
  d.Step();
  EXPECT_EQ(b->position(), Vec3(4, -3, 0));
  d.TouchUp(Screen({5, -3, 0}));
  Release();
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(DragTest, AreasCarriedByTheDraggedItemAreOffUntilItsDrop) {
  SceneObject* tray = AddItem("Tray", {0, -3, 0}, 1, {1.5f, 0.3f});
  SceneObject* onTray = d.world.CreateObject("TrayArea", tray);
  onTray->SetActive(false);
  auto* trayShape = onTray->AddComponent<HitShape>();
  trayShape->isTrigger = true;
  onTray->AddComponent<PlacingObjectData>();
  d.Step();
  d.TouchDown(Screen({0, -2.9f, 0}));
  d.Step();
  EXPECT_FALSE(trayShape->enabled());  // inactive areas too
  d.TouchUp(Screen({0, -2.9f, 0}));
  d.Step();
  // The lift alone does not switch the area back on; that waits for the delayed drop.
  EXPECT_FALSE(trayShape->enabled());
  Release();
  EXPECT_TRUE(trayShape->enabled());
}

// A touch that begins over the UI raises no down event, yet its move and end still arrive, so the
// handlers must cope with no item selected.
TEST_F(DragTest, MovedAndEndedWithoutABeganAreHarmless) {
  SceneObject* a = AddItem("A", {0, -3, 0});
  d.world.input.pointerOverUi = [] { return true; };  // the touch begins on a button
  DragItem({0, -2.8f, 0}, {2, -3, 0});
  Release();
  EXPECT_EQ(a->position(), Vec3(0, -3, 0));
  EXPECT_FALSE(CameraController::stop);
}

// Clearing selectedItem in mid-drag ends the mover's hold: later moves and the lift leave the item
// alone and raise no OnTouchEnded, but the camera is still freed.
TEST_F(DragTest, ATakenOverItemIsNotDropped) {
  SceneObject* a = AddItem("A", {0, 0, 0});
  d.Step();
  int ended = 0;
  a->GetComponent<Interactable>()->OnTouchEnded.Add([&] { ++ended; });
  d.TouchDown(Screen({0, 0.2f, 0}));
  d.Step();
  ItemMover::selectedItem = nullptr;  // another behaviour takes it
  d.TouchMove(Screen({3, 1, 0}));
  d.Step();
  d.TouchUp(Screen({3, 1, 0}));
  Release();
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(a->position().x, 0);  // moves stopped affecting it and no drop ran
  EXPECT_FALSE(CameraController::stop);
}

}  // namespace
}  // namespace ph::test
