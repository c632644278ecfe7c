#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/Interactable.h"
#include "core/SpriteParts.h"
#include "platform/prefs/PreferencesStore.h"
#include "progress/PreferenceKeys.h"
#include "roomstate/RoomSaveFile.h"
#include "roomstate/SwitcherObject.h"
#include "tests/roomstate/SavedRoom.h"

// Every room played in, left through one of its doors (the lawn by the back key) and entered again, in the
// other house: what the player left comes back.
namespace ph::test {
namespace {

namespace fs = std::filesystem;

struct Move {
  Vec3 from, to;
  const char* item;     // its name
  const char* landsIn;  // the path of where it ends up, "" for the floor
};

struct Play {
  const char* scene;
  std::vector<Move> moves;
  std::vector<Vec3> switchTaps;  // with the view in the middle
  const char* switched;          // the switch those taps turn on
  bool doorOnTheLeft;
  Vec3 door;
  bool byTheBackKey = false;  // out by the back key instead, once at the door
};

const Play kPlays[] = {
    {"4. Washroom Scene",
     {{{-3.6f, -4.0f, 0}, {6.5f, 1.0f, 0}, "Ball", "ShowerCorner/BathShelf/Middle"},
      {{6.2f, -3.9f, 0}, {-6, -3.5f, 0}, "Duck", ""},
      {{5.5f, 1.5f, 0}, {7.6f, 1.5f, 0}, "bubbleBottle", "ShowerCorner/BathShelf/Right"}},
     {},
     "",
     true,
     {-12.5f, 0.5f, 0}},
    {"5. Kitchen Scene",
     {{{1.0f, -1.7f, 0}, {1.5f, 1.7f, 0}, "Apple", "DishRack/Slot 3"},
      {{-5.8f, 0.9f, 0}, {7.3f, 0.96f, 0}, "Toast", "Stove/Cooking Area/Cooking Point"},
      {{-3.3f, 2.4f, 0}, {-6, -4, 0}, "Cup", ""}},
     {{8.1f, 0.14f, 0}},
     "Stove/Knobs",
     false,
     {12.8f, 0.5f, 0}},
    {"6. Lounge Scene",
     {{{-5.0f, 3.3f, 0}, {3.3f, -1.2f, 0}, "Cup", "Sofa/Seat 2"},
      {{-0.2f, -3.0f, 0}, {7.6f, 2.8f, 0}, "Teddy", "Bookcase/Top 1"},
      {{6.8f, -4.1f, 0}, {-8, -3.0f, 0}, "Ball", ""}},
     {},
     "",
     true,
     {-12.8f, 0.5f, 0}},
    {"7. Lawn Scene",
     {{{-2.6f, -3.7f, 0}, {8.4f, -1.9f, 0}, "Blocks", "Bench/Seat 1"}, {{3.2f, -4.1f, 0}, {-5, -3, 0}, "Ball", ""}},
     {},
     "",
     true,
     {-13.2f, 0.2f, 0},
     true},
};

// What the save of one item carries, as the player sees it.
struct ItemState {
  std::string path;
  float x, y;
  bool active, draggable;
  std::string layer;
};

std::vector<ItemState> ItemsOf(const StateSaverAndLoader& saver) {
  std::vector<ItemState> items;
  for (const auto& item : saver.arrayOfObjectStateToSave) {
    SceneObject& o = item->sceneObject();
    std::vector<SpritePart> parts = SpritePartsOf(o);
    items.push_back({o.Path(), o.position().x, o.position().y, o.activeSelf(), item->isAllowToDrag,
                     parts.empty() ? "" : *parts.front().sortingLayerName});
  }
  return items;
}

class RoomRoundTripTest : public ::testing::TestWithParam<Play> {};

TEST_P(RoomRoundTripTest, WhatThePlayerLeftIsBackOneSecondAfterComingIn) {
  const Play& play = GetParam();
  DataDir data;
  fs::path file = data.File(std::string(play.scene) + ".dat");
  std::vector<ItemState> left;
  float cameraX = 0;
  {
    RoomRun room(play.scene);
    HeadlessDriver& d = *room.d;
    d.StepSeconds(0.5f);  // the first visit settles the areas' items
    for (const Move& m : play.moves) {
      room.DragFromTo(m.from, m.to);
      SceneObject* item = d.world.Find(m.item);
      ASSERT_NE(item, nullptr) << m.item;
      SceneObject* in = *m.landsIn ? room.Find(m.landsIn) : nullptr;
      ASSERT_EQ(item->parent(), in) << m.item << " is in " << item->Path();
    }
    for (Vec3 tap : play.switchTaps) room.TapAt(tap);
    if (*play.switched) ASSERT_FALSE(room.Find(play.switched)->GetComponent<SwitcherObject>()->touchCount);
    // Along the wall to the door, and out.
    Vec2 a{100, 650}, b{1180, 650};
    d.Drag(play.doorOnTheLeft ? a : b, play.doorOnTheLeft ? b : a, 20);
    d.Step(10);
    cameraX = CameraX();
    ASSERT_NEAR(std::abs(cameraX), 6.11f, 0.01f) << "panned to the end";
    left = ItemsOf(room.saver());
    if (play.byTheBackKey) {
      d.BackKey(true);
      d.Step();
      d.BackKey(false);
      d.Step();
    } else {
      d.Tap(d.ToScreen(play.door));
      d.StepSeconds(1.0f);
      ASSERT_TRUE(GameManager::stateSaved);
    }
    ASSERT_TRUE(fs::exists(file));
  }

  RoomRun again(play.scene, 1);  // in the other house: both have the same rooms, and the same files
  HeadlessDriver& d = *again.d;
  if (*play.switched) {
    d.StepSeconds(0.5f);
    EXPECT_TRUE(again.Find(play.switched)->GetComponent<SwitcherObject>()->touchCount) << "off until restored";
  }
  again.WaitForRestore();
  std::vector<ItemState> back = ItemsOf(again.saver());
  ASSERT_EQ(back.size(), left.size());
  for (size_t i = 0; i < left.size(); ++i) {
    SCOPED_TRACE(left[i].path);
    EXPECT_EQ(back[i].path, left[i].path);
    EXPECT_NEAR(back[i].x, left[i].x, 1e-3);
    EXPECT_NEAR(back[i].y, left[i].y, 1e-3);
    EXPECT_EQ(back[i].active, left[i].active);
    EXPECT_EQ(back[i].draggable, left[i].draggable);
    EXPECT_EQ(back[i].layer, left[i].layer);
  }
  EXPECT_NEAR(CameraX(), cameraX, 1e-4);
  if (*play.switched) {
    auto* on = again.Find(play.switched)->GetComponent<SwitcherObject>();
    EXPECT_FALSE(on->touchCount) << "on again";
    EXPECT_EQ(d.sound.Count("oneshot", on->tappingSound->name), 1) << "with its tap sound";
  }
  EXPECT_FALSE(fs::exists(data.File(std::string(play.scene) + ".dat.bad")));
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomRoundTripTest, ::testing::ValuesIn(kPlays), [](const auto& info) {
  std::string name = info.param.scene;
  return name.substr(3, name.find(' ', 3) - 3);
});

// Steps until `scene` is the one running and then `after` seconds more; false if it never comes.
bool ArriveIn(HeadlessDriver& d, const std::string& scene, float after) {
  for (int frame = 0; frame < 60 * 10 && d.world.activeSceneName() != scene; ++frame) d.Step();
  d.StepSeconds(after);
  return d.world.activeSceneName() == scene;
}

// Out of the bedroom by its door, through the loading screen to the washroom, and back by the washroom's door.
TEST(RoomRoundTripTest, TheBedroomIsAsItWasLeftAfterAWalkThroughTheLoadingScreen) {
  DataDir data;
  PreferencesStore::Shared().SetInt(PreferenceKeys::BathroomOfHouse1, 1);  // the bathroom was unlocked by an ad
  BedroomRun room;
  HeadlessDriver& d = *room.d;
  room.TapAt({-3.2f, 1.4f, 0});                    // the lamp on
  room.DragFromTo({-5, -4.0f, 0}, {-6, 1.9f, 0});  // the ball onto the shelf
  d.Drag({1180, 650}, {100, 650}, 20);             // along to the bathroom door
  d.Step(10);
  d.Tap(d.ToScreen({13.25f, 0.5f, 0}));
  ASSERT_TRUE(ArriveIn(d, "LoadingScene", 0));
  EXPECT_TRUE(GameManager::stateSaved);
  ASSERT_TRUE(ArriveIn(d, "4. Washroom Scene", 1.5f));
  room.DragFromTo({6.2f, -3.9f, 0}, {-6, -3.5f, 0});  // the duck across the washroom
  d.Drag({100, 650}, {1180, 650}, 20);
  d.Step(10);
  d.Tap(d.ToScreen({-12.5f, 0.5f, 0}));
  ASSERT_TRUE(ArriveIn(d, "LoadingScene", 0));
  ASSERT_TRUE(ArriveIn(d, "3. Bedroom Scene", 0.5f));
  EXPECT_FALSE(d.world.FindByPath("Lamp/Light")->activeSelf()) << "as it was made until restored";
  room.WaitForRestore();

  EXPECT_EQ(d.world.FindByPath("Shelf/Point 2/Ball"), d.world.Find("Ball"));
  EXPECT_TRUE(d.world.FindByPath("Lamp/Light")->activeSelf());
  EXPECT_NEAR(CameraX(), 6.11f, 0.01f) << "where the view was left, by the door";
  auto washroom = ReadRoomSave(data.File("4. Washroom Scene.dat").string(), nullptr);
  ASSERT_TRUE(washroom);
  EXPECT_NEAR(washroom->arrayOfPositionsX[2], -6, 1e-3) << "the duck, where it was left";
}

}  // namespace
}  // namespace ph::test
