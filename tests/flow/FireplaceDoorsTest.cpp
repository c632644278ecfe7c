/*
 * Taps the doors of the lounge fireplace and drags a log in a headless run of the scene, then
 * checks which areas are switched on. The fixture loads the scene afresh for each test, and its
 * helpers turn world points into screen input and let game time pass before anything is checked.
 * The first test follows the log area through the doors alone; the second adds a log and follows
 * the lighting area and its entry in chimneyObject.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Interactable.h"
#include "core/PlacingObjectData.h"
#include "flow/CheckDoorScript.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"

namespace ph::test {
namespace {

// The shipped lounge's fireplace: two doors, the log area inside and the lighting area above the log point.
class FireplaceDoorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("6. Lounge Scene"));
    d.Step(2);
    doors = d.Find("Fireplace/FireplaceDoors")->GetComponent<CheckDoorScript>();
    logArea = d.Find("Fireplace/LogArea");
    lighter = d.Find("Fireplace/Fireplace Fire/Lighter Area");
  }
  void TearDown() override { Assets::SetRoot("assets"); }
  void Tap(Vec3 p) {
    d.Tap(d.ToScreen(p));
    d.StepSeconds(0.1f);
  }
  void TapLeft() { Tap(left); }
  void TapRight() { Tap(right); }
  // True only if both components are enabled, so false also covers an area that is half on.
  bool LogAreaOn() const {
    return logArea->GetComponent<HitShape>()->enabled() && logArea->GetComponent<PlacingObjectData>()->enabled();
  }
  bool LighterOn() const { return lighter->GetComponent<HitShape>()->enabled(); }
  bool LighterListed() const {
    return std::count(doors->chimneyObject.begin(), doors->chimneyObject.end(), lighter) == 1;
  }
  // A log on the lounge floor that the log area takes.
  SceneObject* AddLog() {
    SceneObject* log = d.world.CreateObject("Logs");
    log->SetPosition({0, -4, 0});
    auto* view = log->AddComponent<SpriteView>();
    view->sprite = Assets::Sprite("sprites/lounge/logs.svg");
    view->sortingOrder = 31500;
    auto* shape = log->AddComponent<HitShape>();
    shape->size = {2, 0.9f};
    shape->offset = {0, 0.45f};
    log->AddComponent<Interactable>()->arrayOfAreasToCollideWith = {logArea->GetComponent<HitShape>()};
    return log;
  }
  void Drag(SceneObject* item, Vec3 to) {
    // Grabs 0.3 above the item's current position, within the log's 0.9 high shape, so a log
    // already lying on the point can be dragged off again.
    d.Drag(d.ToScreen(item->position() + Vec3{0, 0.3f, 0}), d.ToScreen(to), 10);
    d.StepSeconds(0.8f);
  }

  // The shut doors' leaves, and where the open ones stand (the fireplace is at -3.4, -2.2).
  const Vec3 left{-4.05f, -0.2f, 0}, right{-2.75f, -0.2f, 0}, leftOpen{-5.06f, -0.2f, 0};
  HeadlessDriver d;
  CheckDoorScript* doors = nullptr;
  SceneObject* logArea = nullptr;
  SceneObject* lighter = nullptr;
};

TEST_F(FireplaceDoorsTest, TheFireboxIsUsableOnlyWhileBothDoorsAreOpen) {
  EXPECT_FALSE(LogAreaOn());
  TapLeft();
  EXPECT_TRUE(d.Find("Fireplace/FireplaceDoors/LeftDoor/Open")->activeSelf());
  EXPECT_FALSE(LogAreaOn()) << "the right door is still shut";
  TapRight();
  EXPECT_TRUE(LogAreaOn());
  // An open leaf stands elsewhere: the left one is tapped at x -5.06 to shut it and at -4.05 to
  // open it.
  Tap(leftOpen);
  EXPECT_FALSE(LogAreaOn()) << "one shut door is enough";
  TapLeft();
  EXPECT_TRUE(LogAreaOn());
}

TEST_F(FireplaceDoorsTest, TheLightingAreaIsOnWhileALogLiesOnThePointAndTheDoorsAreOpen) {
  SceneObject* log = AddLog();
  d.Step();
  TapLeft();
  TapRight();
  EXPECT_FALSE(LighterOn());
  Drag(log, {-3.4f, -1.0f, 0});
  ASSERT_EQ(log->parent(), d.Find("Fireplace/LogArea/LogPoint"));
  EXPECT_TRUE(d.log.Contains("Logs"));
  EXPECT_TRUE(LighterOn());
  EXPECT_TRUE(LighterListed());

  // Shutting a door switches the lighting area off but leaves it listed; taking the log away,
  // further down, also removes the entry.
  Tap(leftOpen);
  EXPECT_FALSE(LighterOn()) << "shut in with the log";
  EXPECT_TRUE(LighterListed());
  TapLeft();
  EXPECT_TRUE(LighterOn());

  Drag(log, {3, -4, 0});
  EXPECT_EQ(log->parent(), nullptr);
  EXPECT_FALSE(LighterOn());
  // Counted directly, since LighterListed is also false for two entries and here none may remain.
  EXPECT_FALSE(std::count(doors->chimneyObject.begin(), doors->chimneyObject.end(), lighter));
  Drag(log, {-3.4f, -1.0f, 0});
  EXPECT_TRUE(LighterListed()) << "listed once again";
}

}  // namespace
}  // namespace ph::test
