#include <gtest/gtest.h>

#include "roomstate/LockerObject.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

// Cupboards in the test room: a shelf inside with items on its points, opened and closed by real touches.
class LockerTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    inside = AddArea("Inside", {0, 0.5f, 0}, {2, 1}, 2, 1.0f);
    for (int i = 0; i < 2; ++i) {
      SceneObject* item = AddItem("Toy " + std::to_string(i), {0, 0, 0});
      Accept(item, inside);
      item->SetParent(inside->arrayOfPoints[size_t(i)].get(), false);
      toys.push_back(item->GetComponent<Interactable>());
    }
  }
  // A cupboard door hinged at x = -1 that turns to 150 degrees, with a shape of its own unless told not to.
  LockerObject* AddDoor(bool ownShape = true) {
    SceneObject* door = d.world.CreateObject("Door");
    door->SetPosition({-1, 0, 0});
    if (ownShape) {
      auto* shape = door->AddComponent<HitShape>();
      shape->size = {2, 2};
      shape->offset = {1, 1};
      shape->isTrigger = true;
    }
    auto* locker = door->AddComponent<LockerObject>();
    locker->arrayOfAreaUnderConsidration = {inside->sceneObject().GetComponent<HitShape>()};
    locker->rotationAngleY = 150;
    locker->openingSound = Sound("open.wav");
    locker->closingSound = Sound("close.wav");
    return locker;
  }
  // Closed and open pictures of 2×2 around (0, 1), each with its own tap shape.
  LockerObject* AddPictureCupboard() {
    SceneObject* box = d.world.CreateObject("Cupboard");
    auto picture = [&](const std::string& name, Vec2 shapeSize) {
      SceneObject* p = d.world.CreateObject(name, box);
      p->SetLocalPosition({0, 1, 0});
      auto* view = p->AddComponent<SpriteView>();
      view->sprite = Assets::Sprite(Svg(name, 200, 200, false));
      auto* shape = p->AddComponent<HitShape>();
      shape->size = shapeSize;
      shape->isTrigger = true;
      return p;
    };
    auto* locker = box->AddComponent<LockerObject>();
    locker->isAngleBased = false;
    locker->isColliderBased = true;
    locker->CloseStateImage = picture("Closed", {2, 2});
    locker->OpenStateImage = picture("Open", {0.5f, 2});  // its tap area: the open door at the left
    locker->arrayOfAreaUnderConsidration = {inside->sceneObject().GetComponent<HitShape>()};
    locker->closingSound = Sound("close.wav");
    return locker;
  }
  void TapAt(Vec3 world) {
    d.Tap(Screen(world));
    d.Step();
  }
  bool Locked() const { return !toys[0]->isAllowToDrag && !toys[1]->isAllowToDrag; }
  bool Unlocked() const { return toys[0]->isAllowToDrag && toys[1]->isAllowToDrag; }

  PlacingObjectData* inside = nullptr;
  std::vector<Interactable*> toys;
};

TEST_F(LockerTest, APictureCupboardClosesAtStartAndOpensOnlyForTapsOnThePictureShown) {
  LockerObject* cupboard = AddPictureCupboard();
  d.Step();
  EXPECT_EQ(cupboard->currentState, lockerState::close);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/close.wav"), 1) << "it closes itself as the room starts";
  EXPECT_FALSE(cupboard->OpenStateImage->activeSelf());
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(inside->sceneObject().GetComponent<HitShape>()->enabled());
  EXPECT_NEAR(cupboard->closeStateBound.size.x, 2, 1e-4) << "taken from both pictures as authored";
  EXPECT_NEAR(cupboard->openStateBound.size.x, 0.5f, 1e-4);

  TapAt({3, 1, 0});
  EXPECT_EQ(cupboard->currentState, lockerState::close);

  d.TouchDown(Screen({0.5f, 1.5f, 0}));
  d.Step();
  EXPECT_TRUE(CameraController::stop);
  EXPECT_EQ(cupboard->currentState, lockerState::open);
  EXPECT_TRUE(cupboard->OpenStateImage->activeSelf());
  EXPECT_FALSE(cupboard->CloseStateImage->activeSelf());
  EXPECT_TRUE(Unlocked());
  d.TouchUp(Screen({0.5f, 1.5f, 0}));
  d.Step();
  EXPECT_FALSE(CameraController::stop);

  // Open, only the open door's area closes it: a toy inside can be taken.
  DragItem(toys[1]->sceneObject().position() + Vec3{0, 0.2f, 0}, {3, -2.5f, 0});
  Release();
  EXPECT_EQ(toys[1]->sceneObject().parent(), nullptr);
  EXPECT_EQ(cupboard->currentState, lockerState::open);
  TapAt({0, 1.5f, 0});
  EXPECT_EQ(cupboard->currentState, lockerState::close);
  EXPECT_FALSE(toys[0]->isAllowToDrag);
}

TEST_F(LockerTest, ADoorTurnsForTapsOnItselfAndReleasesTheContentsAfterItsTurn) {
  LockerObject* door = AddDoor();
  d.Step();
  EXPECT_TRUE(Locked());

  // A touch elsewhere in the room neither turns the door nor stops the room from panning.
  d.TouchDown(Screen({5, 0, 0}));
  d.Step();
  EXPECT_FALSE(CameraController::stop);
  d.TouchUp(Screen({5, 0, 0}));
  d.Step();
  EXPECT_EQ(door->currentState, lockerState::close);

  TapAt({-0.5f, 1, 0});
  EXPECT_EQ(door->currentState, lockerState::open);
  EXPECT_TRUE(door->stop);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/open.wav"), 1);
  d.StepSeconds(0.5f);
  EXPECT_TRUE(Locked()) << "while it turns";
  TapAt({-0.5f, 1, 0});
  EXPECT_EQ(door->currentState, lockerState::open) << "a tap during the turn is ignored";
  d.StepSeconds(0.6f);
  EXPECT_TRUE(Unlocked());
  EXPECT_FALSE(door->stop);
  EXPECT_NEAR(door->sceneObject().localEulerAngles().y, 150, 0.1f);

  // Open, the door stands out to the left of its hinge; a tap there shuts it.
  TapAt({-2, 1, 0});
  EXPECT_EQ(door->currentState, lockerState::close);
  EXPECT_TRUE(Locked()) << "at once when closing";
  d.StepSeconds(1.1f);
  EXPECT_NEAR(door->sceneObject().localEulerAngles().y, 0, 0.1f);
}

TEST_F(LockerTest, ADoorWithoutAShapeOfItsOwnTurnsForAnyTouch) {
  LockerObject* door = AddDoor(false);
  d.Step();
  TapAt({6, 3, 0});
  EXPECT_EQ(door->currentState, lockerState::open);
  d.StepSeconds(1.1f);
  TapAt({-6, -3, 0});
  EXPECT_EQ(door->currentState, lockerState::close);
}

TEST_F(LockerTest, AHidingLockerHidesItsAreasWhileClosedAndADisabledOneHearsNothing) {
  LockerObject* door = AddDoor();
  door->isToHideAlsoWhenClosed = true;
  d.Step();
  EXPECT_FALSE(inside->sceneObject().activeSelf());
  EXPECT_FALSE(toys[0]->sceneObject().activeInHierarchy());
  TapAt({-0.5f, 1, 0});
  d.StepSeconds(1.1f);
  EXPECT_TRUE(inside->sceneObject().activeSelf());
  EXPECT_TRUE(Unlocked());

  door->SetEnabled(false);
  TapAt({-2, 1, 0});
  EXPECT_EQ(door->currentState, lockerState::open);
  door->SetEnabled(true);
  door->SetCurrentState(lockerState::close);
  EXPECT_FALSE(inside->sceneObject().activeSelf());
}

// An area that lists more points than it has children: the children there are locked, nothing more.
TEST_F(LockerTest, AnAreaWithFewerChildrenThanPointsLocksWhatItHas) {
  inside->isAutoGet = false;
  SceneObject* extra = d.world.CreateObject("Elsewhere");
  inside->arrayOfPoints.push_back(extra);
  inside->arrayOfPoints.push_back(nullptr);
  LockerObject* door = AddDoor();
  d.Step();
  EXPECT_TRUE(Locked());
  door->UnlockObjects();
  EXPECT_TRUE(Unlocked());
}

}  // namespace
}  // namespace ph::test
