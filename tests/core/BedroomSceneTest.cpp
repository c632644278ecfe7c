#include <gtest/gtest.h>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/scenefile/SceneLoader.h"
#include "progress/GameManager.h"

namespace ph::test {
namespace {

// The shipped bedroom, played with real touches.
class BedroomSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
    d.Step(2);
  }
  void TearDown() override { Assets::SetRoot("assets"); }
  SceneObject* Item(const std::string& name) { return d.world.Find(name, true); }
  // Drags from a point just above the item's pivot to `to` and waits until whatever it started has settled.
  void DragTo(SceneObject* item, Vec3 to) {
    Vec3 from = item->position() + Vec3{0, 0.3f, 0};
    d.Drag(d.ToScreen(from), d.ToScreen(to), 8);
    d.StepSeconds(0.8f);
  }
  HeadlessDriver d;
};

TEST_F(BedroomSceneTest, TheRoomIsMeasuredFromItsBackground) {
  EXPECT_FLOAT_EQ(MainScript::maxHeightFromCenter, 5.0f);
  auto* cc = CameraController::instance.get();
  ASSERT_NE(cc, nullptr);
  // The background is 30 units wide at x = 0 and the view's half-width is 5 × 1280 / 720 = 80 / 9.
  EXPECT_NEAR(cc->minimum_CameraX, -55.0f / 9, 1e-4);
  EXPECT_NEAR(cc->maximum_CameraX, 55.0f / 9, 1e-4);
  EXPECT_EQ(d.world.activeSceneName(), "3. Bedroom Scene");
}

TEST_F(BedroomSceneTest, ABallGoesOnTheShelfOneIntoTheBinAndOneFallsFromMidAir) {
  SceneObject* ball = Item("Ball");
  DragTo(ball, {-6, 1.9f, 0});  // the shelf's middle point is free
  EXPECT_EQ(ball->parent(), d.world.FindByPath("Shelf/Point 2"));

  SceneObject* duck = Item("Duck");
  Vec3 duckHome = duck->position();
  DragTo(duck, {7.5f, -2.2f, 0});
  EXPECT_EQ(duck->parent(), nullptr);
  EXPECT_EQ(duck->position(), duckHome);  // taken by the bin and back home

  SceneObject* blocks = Item("Blocks");
  DragTo(blocks, {0, 3, 0});
  EXPECT_NEAR(blocks->position().y, -2, 1e-3);  // fell to the floor's line
  EXPECT_EQ(blocks->GetComponent<SpriteView>()->sortingOrder, (500 + 200) * 35);
}

TEST_F(BedroomSceneTest, TheMusicBoxMakesTheStandDance) {
  SceneObject* box = Item("Music Box");
  DragTo(box, {5, 2.4f, 0});
  EXPECT_EQ(box->parent(), d.world.FindByPath("Stand/Spot"));
  EXPECT_EQ(d.world.FindByPath("Stand")->GetComponent<AnimationPlayer>()->currentState(), "MusicBoxPlay");
  EXPECT_TRUE(d.world.FindByPath("Stand/Notes")->activeSelf());
}

}  // namespace
}  // namespace ph::test

namespace ph::test {
namespace {

TEST(ItemSceneDataTest, AnItemListingAMissingAreaShapeIsRejectedNamingBoth) {
  using json = nlohmann::json;
  struct Case {
    json areas;
    const char* expected;
  } cases[] = {
      {{"Shelf"}, "object 'Cup': Interactable.arrayOfAreasToCollideWith: object 'Shelf' has no HitShape"},
      {{nullptr, "Cupboard/Inside"},
       "object 'Cup': Interactable.arrayOfAreasToCollideWith: no object at 'Cupboard/Inside'"},
  };
  for (const auto& c : cases) {
    HeadlessDriver d;
    json scene = {{"objects",
                   {{{"name", "Shelf"}, {"components", {{{"type", "PlacingObjectData"}}}}},
                    {{"name", "Cup"},
                     {"components",
                      {{{"type", "HitShape"}}, {{"type", "Interactable"}, {"arrayOfAreasToCollideWith", c.areas}}}}}}}};
    auto r = StageSceneJson(d.world, scene, "bedroom.json");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << r.errors[0];
    EXPECT_TRUE(d.world.roots().empty());
  }
}

}  // namespace
}  // namespace ph::test
