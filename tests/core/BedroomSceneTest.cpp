#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/Assets.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/script/InputScript.h"
#include "progress/GameManager.h"

namespace ph::test {
namespace {

// The shipped bedroom, played with real touches.
class BedroomSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::ResetStaticState();
    CameraController::stop = false;
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.world.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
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
  EXPECT_LT(cc->minimum_CameraX, 0);  // wider than the view: it pans
  EXPECT_GT(cc->maximum_CameraX, 0);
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
  EXPECT_EQ(blocks->GetComponent<SpriteView>()->sortingOrder, Interactable::DepthValue(-2) * 35);
}

TEST_F(BedroomSceneTest, TheMusicBoxMakesTheStandDance) {
  SceneObject* box = Item("Music Box");
  DragTo(box, {5, 2.4f, 0});
  EXPECT_EQ(box->parent(), d.world.FindByPath("Stand/Spot"));
  EXPECT_EQ(d.world.FindByPath("Stand")->GetComponent<AnimationPlayer>()->currentState(), "MusicBoxPlay");
  EXPECT_TRUE(d.world.FindByPath("Stand/Notes")->activeSelf());
}

TEST_F(BedroomSceneTest, TheMusicBoxPlaysOnTheRugToo) {
  SceneObject* box = Item("Music Box");
  SceneObject* rug = d.world.FindByPath("Rug");
  DragTo(box, {-9.6f, -3.5f, 0});
  EXPECT_EQ(box->parent(), d.world.FindByPath("Rug/Left"));
  EXPECT_EQ(rug->GetComponent<AnimationPlayer>()->currentState(), "MusicBoxPlay");
  EXPECT_TRUE(d.world.FindByPath("Rug/Notes")->activeSelf());
  d.Drag(d.ToScreen(box->position() + Vec3{0, 0.3f, 0}), d.ToScreen({0, -4, 0}), 8);
  d.StepSeconds(0.8f);
  EXPECT_EQ(rug->GetComponent<AnimationPlayer>()->currentState(), "RugIdle");
  EXPECT_FALSE(d.world.FindByPath("Rug/Notes")->activeSelf());
  EXPECT_NEAR(rug->eulerAngles().z, 0, 1e-3);
  EXPECT_FALSE(d.log.ContainsAt(LogLevel::Warning, "no animation state"));
}

// What an item plays on an area is one of the area's states, wherever the item may go.
TEST_F(BedroomSceneTest, EveryAnimationAnItemTriggersIsAStateOfTheAreasThatPlayIt) {
  int checked = 0;
  for (SceneObject* root : d.world.roots())
    for (Interactable* item : root->GetComponentsInChildren<Interactable>(true)) {
      if (!item->animationToTrigger) continue;
      for (const auto& shape : item->arrayOfAreasToCollideWith) {
        auto* player = shape ? shape->sceneObject().GetComponent<AnimationPlayer>() : nullptr;
        if (!player) continue;
        bool has = std::any_of(player->clips.begin(), player->clips.end(), [&](const AnimationClipRef& c) {
          return c && c->name == item->animationToTrigger->name;
        });
        EXPECT_TRUE(has) << item->sceneObject().Path() << " plays '" << item->animationToTrigger->name << "' on "
                         << shape->sceneObject().Path();
        ++checked;
      }
    }
  EXPECT_GE(checked, 2);
}

// Touches at no place at all, or past any screen, once aborted the room in Box2D or drew it out of order.
TEST_F(BedroomSceneTest, DragsToNoPlaceAtAllLeaveTheRoomPlaying) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  SceneObject* ball = Item("Ball");
  for (Vec2 to : {Vec2{inf, 300}, Vec2{-inf, -inf}, Vec2{nan, nan}, Vec2{300, nan}, Vec2{3e38f, 1e30f}}) {
    d.Drag(d.ToScreen(ball->position() + Vec3{0, 0.3f, 0}), to, 4);
    d.StepSeconds(0.8f);
    Vec3 at = ball->position();
    EXPECT_TRUE(IsUsablePoint(at)) << to.x << ", " << to.y;
    if (!ball->parent()) {
      EXPECT_EQ(ball->GetComponent<SpriteView>()->sortingOrder, SaturatingInt(Interactable::DepthValue(at.y) * 35.0))
          << to.x << ", " << to.y;
    }
  }
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("touch drag world -12.6 -2.6 1000000 -1000000 frames 3\nwait 0.8s\n", "far", &error))
      << error;
  while (!script.finished()) {
    script.BeginFrame(d.world);
    d.Step();
  }
  EXPECT_TRUE(IsUsablePoint(Item("Toy Box")->position()));
  // And the room still plays.
  DragTo(ball, {-6, 1.9f, 0});
  EXPECT_EQ(ball->parent(), d.world.FindByPath("Shelf/Point 2"));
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
