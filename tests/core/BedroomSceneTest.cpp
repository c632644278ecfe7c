#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/ClothAttacherObjects.h"
#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/script/InputScript.h"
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

// The rug plays nothing: the music box lies on it quietly, with nothing asked of an animation it lacks.
TEST_F(BedroomSceneTest, TheMusicBoxLiesOnTheRugQuietly) {
  SceneObject* box = Item("Music Box");
  DragTo(box, {-9.6f, -3.5f, 0});
  EXPECT_EQ(box->parent(), d.world.FindByPath("Rug/Left"));
  DragTo(box, {0, -4, 0});
  EXPECT_EQ(box->parent(), nullptr);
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
  EXPECT_GE(checked, 1);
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

TEST_F(BedroomSceneTest, TheViewPansToItsWallsAndNoFurtherAtAnyWindowSize) {
  auto* cc = CameraController::instance.get();
  SceneObject* camera = Camera::Main(d.world) ? &Camera::Main(d.world)->sceneObject() : nullptr;
  ASSERT_NE(camera, nullptr);
  const float wall = 15;  // the background is 30 units wide, centred on x = 0
  auto pan = [&](float fromX, float toX) {
    float y = d.world.screen.height * 0.85f;  // the wall above the shelves
    d.Drag({fromX, y}, {toX, y}, 6);
  };
  d.StepSeconds(0.8f);  // the room opens with its drawer closing, and the view holds still meanwhile
  pan(1200, 80);        // to the right wall
  EXPECT_NEAR(camera->position().x + 5.0f * 1280 / 720, wall, 1e-3);

  d.world.screen = {1200, 400};  // as wide as the room: it shows all of it and cannot pan
  d.Step();
  EXPECT_NEAR(cc->minimum_CameraX, 0, 1e-3);
  EXPECT_NEAR(cc->maximum_CameraX, 0, 1e-3);
  EXPECT_NEAR(camera->position().x, 0, 1e-3);

  d.world.screen = {800, 600};  // narrower: both walls can be reached, no further
  d.Step();
  pan(80, 760);
  EXPECT_NEAR(camera->position().x - 5.0f * 800 / 600, -wall, 1e-3);
  pan(760, 40);
  pan(760, 40);
  EXPECT_NEAR(camera->position().x + 5.0f * 800 / 600, wall, 1e-3);
  d.world.screen = {1280, 720};  // back: re-clamped inside the new limits at once
  d.Step();
  EXPECT_NEAR(camera->position().x, cc->maximum_CameraX, 1e-3);
}

TEST_F(BedroomSceneTest, AToyLetGoAnywhereAboveTheRugLiesOnItAtTheRugsDepth) {
  SceneObject* blocks = Item("Blocks");
  auto* view = blocks->GetComponent<SpriteView>();
  int rugOrder = Item("Rug")->GetComponent<SpriteView>()->sortingOrder;
  for (float releaseY : {-3.7f, 1.0f, 4.9f}) {
    SCOPED_TRACE("let go at y = " + std::to_string(releaseY));
    DragTo(blocks, {-8, releaseY, 0});
    SceneObject* point = blocks->parent();
    ASSERT_TRUE(point == d.Find("Rug/Left") || point == d.Find("Rug/Right"));
    float y = point->position().y;
    EXPECT_NEAR(blocks->position().y, y, 1e-4);
    EXPECT_NEAR(blocks->localScale().x, 1.0f, 1e-5);  // full size, as everything that low on the floor
    EXPECT_EQ(view->sortingOrder, Interactable::DepthValue(y) * 35);
    EXPECT_GT(view->sortingOrder, rugOrder);
    EXPECT_EQ(view->sortingLayerName, "Default");
  }
}

TEST_F(BedroomSceneTest, TheSaltShakerEndsUprightHoweverShortlyItIsHeld) {
  SceneObject* shaker = d.Find("Table/Salt Shaker");
  for (float held : {0.0f, 0.3f, 0.8f}) {
    SCOPED_TRACE("held " + std::to_string(held) + " s");
    Vec2 at = d.ToScreen(shaker->position() + Vec3{0, 0.6f, 0});
    d.TouchDown(at);
    d.Step();
    d.StepSeconds(held);
    d.TouchUp(at);
    d.StepSeconds(1.0f);
    float z = shaker->eulerAngles().z;
    EXPECT_NEAR(std::remainder(z, 360.0f), 0, 0.5f);
  }
}

TEST_F(BedroomSceneTest, EveryToyIsTouchedWhereItIsDrawn) {
  int items = 0;
  for (Interactable* item : d.world.FindObjectsOfType<Interactable>()) {
    SCOPED_TRACE(item->sceneObject().name);
    if (dynamic_cast<CharacterManager*>(item)) continue;  // rigs of parts: tests/characters
    auto* view = item->sceneObject().GetComponent<SpriteView>();
    auto* shape = item->sceneObject().GetComponent<HitShape>();
    ASSERT_TRUE(view && shape);
    Bounds drawn = view->bounds(), touched = shape->bounds();
    for (int axis = 0; axis < 2; ++axis) {
      auto lo = [axis](Vec3 v) { return axis ? v.y : v.x; };
      EXPECT_NEAR(lo(touched.min()), lo(drawn.min()), 0.05f) << (axis ? "bottom" : "left");
      EXPECT_NEAR(lo(touched.max()), lo(drawn.max()), 0.05f) << (axis ? "top" : "right");
    }
    // Things that stand have their pivot at their base: their position is their lowest drawn point. Garments
    // hang from the rack by their middle.
    if (!dynamic_cast<ClothAttacherObjects*>(item)) EXPECT_NEAR(drawn.min().y, item->sceneObject().position().y, 0.01f);
    ++items;
  }
  EXPECT_GE(items, 10);
}

TEST_F(BedroomSceneTest, TheMusicBoxPlaysItsTuneOnTheStandAtItsOwnSizeAndTheRugPlaysNoMusic) {
  SceneObject* box = Item("Music Box");
  float width = box->GetComponent<SpriteView>()->bounds().size.x;
  DragTo(Item("Duck"), {-8, -3.5f, 0});
  EXPECT_EQ(Item("Duck")->parent()->parent(), Item("Rug"));
  EXPECT_EQ(d.sound.Count("play", "sounds/room_music.wav"), 1) << "the background music, once";

  DragTo(box, {5, 2.4f, 0});
  ASSERT_EQ(box->parent(), d.Find("Stand/Spot"));
  EXPECT_NEAR(box->GetComponent<SpriteView>()->bounds().size.x, width, 1e-3) << "not squashed by the stand";
  auto* stand = d.Find("Stand")->GetComponent<PlacingObjectData>();
  ASSERT_TRUE(stand->myAudioSource);
  EXPECT_TRUE(stand->myAudioSource->isPlaying());
  EXPECT_EQ(stand->myAudioSource->clip, Assets::Sound("sounds/music_box.wav"));
  EXPECT_EQ(d.sound.calls.back().op, "play");
  EXPECT_TRUE(d.sound.calls.back().loop);

  DragTo(box, {6, -4, 0});  // taken off the stand: the tune stops
  EXPECT_FALSE(stand->myAudioSource->isPlaying());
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
