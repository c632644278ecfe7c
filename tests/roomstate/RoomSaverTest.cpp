#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "characters/CharacterManager.h"
#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "flow/SceneFlow.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Ui.h"
#include "progress/CharacterBarController.h"
#include "progress/GameManager.h"
#include "roomstate/LockerObject.h"
#include "roomstate/ObjectGenerator.h"
#include "roomstate/RoomSaveFile.h"
#include "roomstate/StateChangerObject.h"
#include "roomstate/SwitcherObject.h"
#include "tests/roomstate/SavedRoom.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;

TEST(RoomSaverTest, TheBedroomComesBackAsItWasLeftOneSecondAfterItOpens) {
  DataDir data;
  PlayAndLeaveTheBedroom();
  ASSERT_TRUE(fs::exists(data.Bedroom())) << "the room's file, named after its scene";

  BedroomRun again;
  HeadlessDriver& d = *again.d;
  EXPECT_TRUE(d.log.Contains("Saving Path Name = " + data.Bedroom().string()));
  EXPECT_TRUE(d.log.Contains("State is Loading,..."));
  d.StepSeconds(0.5f);
  EXPECT_EQ(again.Find("Ball")->position(), Vec3(-5, -4.3f, 0)) << "until then the room is as it was made";
  EXPECT_FALSE(again.Find("Lamp/Light")->activeSelf());
  d.StepSeconds(0.6f);

  SceneObject* ball = d.world.Find("Ball");
  EXPECT_EQ(ball->parent(), again.Find("Shelf/Point 2"));
  EXPECT_NEAR(ball->position().x, -6, 1e-4);
  EXPECT_NEAR(ball->position().y, 1.7f, 1e-4);
  EXPECT_EQ(ball->position().z, 0);
  SceneObject* teddy = d.world.Find("Teddy");
  EXPECT_EQ(teddy->parent(), again.Find("Bed/Pillow/Spot"));
  SceneObject* blocks = d.world.Find("Blocks");
  EXPECT_EQ(blocks->parent(), again.Find("Cupboard/Inside/Right"));
  EXPECT_FALSE(blocks->GetComponent<Interactable>()->isAllowToDrag) << "inside the closed cupboard, locked";
  EXPECT_EQ(again.Find("Cupboard/Door")->GetComponent<LockerObject>()->currentState, lockerState::close);
  EXPECT_EQ(d.world.Find("Bunny")->parent(), again.Find("Cupboard/Inside/Left"));

  // The lamp is on again with its click and its hum; the picture shows its third look, tapped three times.
  EXPECT_TRUE(again.Find("Lamp/Light")->activeSelf());
  EXPECT_FALSE(again.Find("Lamp")->GetComponent<SwitcherObject>()->touchCount);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/switch_on.wav"), 1);
  EXPECT_EQ(d.sound.Count("play", "sounds/lamp_hum.wav"), 1);
  EXPECT_EQ(again.Find("Picture")->GetComponent<StateChangerObject>()->touchCount, 3);
  EXPECT_EQ(again.Find("Picture")->GetComponent<SpriteView>()->sprite->name, "sprites/bedroom/picture_4.svg");
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/pop.wav"), 3);
  EXPECT_TRUE(CameraController::stop) << "set by the replayed taps until the next touch ends";

  // The toy handed out is out and playable, the others still in the chest; the next tap hands out the next.
  SceneObject* rocket = d.world.Find("Rocket", true);
  EXPECT_TRUE(rocket->activeSelf());
  EXPECT_TRUE(rocket->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_NEAR(rocket->position().x, -4.5f, 1e-3);
  EXPECT_NEAR(rocket->position().y, -3.2f, 1e-3);
  EXPECT_EQ(rocket->localScale(), Vec3(1, 1, 1));
  EXPECT_FALSE(d.world.Find("Robot", true)->activeSelf());
  EXPECT_NEAR(CameraX(), 3.0f, 1e-3);
  auto* chest = again.Find("Toy Chest")->GetComponent<ObjectGenerator>();
  EXPECT_EQ(chest->currentIndexToActive, 1);
  again.DragFromTo({-1, 4, 0}, {-7, 4, 0});  // over to the chest, a touch that ends the replayed taps' hold
  EXPECT_FALSE(CameraController::stop);
  Camera::main()->sceneObject().SetPosition({-55.0f / 9, 0, -10});
  again.DragFromTo({-7.9f, -1.2f, 0}, {-3.5f, -3.2f, 0});
  EXPECT_TRUE(d.world.Find("Robot", true)->activeSelf());
  EXPECT_EQ(chest->currentIndexToActive, 2);
}

// Both houses use the room scenes, and so the same file.
TEST(RoomSaverTest, EitherHouseKeepsTheRoomInTheSameFile) {
  DataDir data;
  for (int house : {0, 1}) {
    BedroomRun room;
    GameManager::houseSelected = house;
    room.d->Step();
    EXPECT_EQ(room.saver().pathName, data.Bedroom().string());
  }
}

TEST(RoomSaverTest, LeavingBeforeTheRoomIsRestoredKeepsItsFile) {
  DataDir data;
  PlayAndLeaveTheBedroom();
  std::vector<std::uint8_t> saved = FileBytes(data.Bedroom());
  {
    BedroomRun hurried;
    hurried.d->StepSeconds(0.5f);
    SaveRoomBeforeQuitting();  // out again at once: the authored room must not replace the player's
    EXPECT_TRUE(
        hurried.d->log.Contains("The room is not restored yet; " + data.Bedroom().string() + " is kept as it is"));
  }
  EXPECT_EQ(FileBytes(data.Bedroom()), saved);
  BedroomRun patient;
  patient.WaitForRestore();
  EXPECT_EQ(patient.Find("Shelf/Point 2/Ball"), patient.d->world.Find("Ball"));
}

TEST(RoomSaverTest, AFileThatGoesAwayDuringTheWaitRestoresAndSettlesNothing) {
  DataDir data;
  PlayAndLeaveTheBedroom();
  BedroomRun room;
  fs::remove(data.Bedroom());
  int drops = room.d->log.Count("Object is dragged inside an area");
  room.WaitForRestore();
  EXPECT_EQ(room.d->world.Find("Ball")->position(), Vec3(-5, -4.3f, 0));
  EXPECT_EQ(room.d->log.Count("Object is dragged inside an area"), drops) << "no first-visit drops either";
  EXPECT_FALSE(fs::exists(data.BedroomBad()));
}

// A first visit drops the items of the listed areas again, so they take their places' orders.
TEST(RoomSaverTest, AFirstVisitSettlesTheListedAreasItems) {
  DataDir data;
  BedroomRun room;
  room.d->Step();
  EXPECT_GE(room.d->log.Count("Object is dragged inside an area"), 4);  // book, cup, salt shaker, apple
  SceneObject* book = room.Find("Shelf/Point 1/Book");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetComponent<SpriteView>()->sortingOrder, 11) << "one above the shelf";
  EXPECT_EQ(room.Find("Cupboard/Inside/Left/Bunny")->position().y, -2 + 0.36f) << "the locked cupboard stays shut";
  EXPECT_FALSE(fs::exists(data.Bedroom())) << "nothing is written before the room is left";
}

TEST(RoomSaverTest, SavingDuringADragOrAFallRecordsWhereTheItemLands) {
  DataDir data;
  BedroomRun room;
  HeadlessDriver& d = *room.d;
  SceneObject* ball = room.Find("Ball");
  d.TouchDown(d.ToScreen({-5, -4.0f, 0}));
  d.Step();
  d.TouchMove(d.ToScreen({-1, 3.5f, 0}));  // held high in mid-air, over nothing that takes it
  d.Step();
  ASSERT_EQ(ItemMover::selectedItem.get(), ball);
  room.saver().SaveTheState();
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr);
  auto saved = ReadRoomSave(data.Bedroom().string(), nullptr);
  ASSERT_TRUE(saved);
  size_t i = 9;  // the ball's place in the list
  ASSERT_EQ(room.saver().arrayOfObjectStateToSave[i].get(), ball->GetComponent<Interactable>());
  EXPECT_EQ(saved->arrayOfSortingLayerName[i], "Default");
  EXPECT_NEAR(saved->arrayOfPositionsY[i], -2, 1e-4) << "recorded on the floor it falls to";
  EXPECT_EQ(saved->arrayOfBaseSortingOrder[i], (500 + 200) * 35);
  d.TouchUp(d.ToScreen({-1, 3.5f, 0}));
  d.StepSeconds(0.8f);
  EXPECT_NEAR(ball->position().y, -2, 1e-4) << "and there it is";

  // Let go a moment ago, still to be resolved.
  room.DragFromTo({-1, -1.7f, 0}, {3, -3, 0}, 0);
  room.saver().SaveTheState();
  saved = ReadRoomSave(data.Bedroom().string(), nullptr);
  EXPECT_EQ(saved->arrayOfSortingLayerName[i], "Default");
  EXPECT_NEAR(saved->arrayOfPositionsY[i], -3.3f, 1e-4);
}

TEST(RoomSaverTest, AFailedWriteKeepsTheLastSave) {
  DataDir data;
  PlayAndLeaveTheBedroom();
  std::vector<std::uint8_t> saved = FileBytes(data.Bedroom());
  fs::create_directories(data.File("3. Bedroom Scene.dat.tmp"));  // where the new file would be written
  BedroomRun room;
  room.WaitForRestore();
  room.DragFromTo({-6, 1.9f, 0}, {0, -3, 0});
  room.saver().SaveTheState();
  EXPECT_TRUE(room.d->log.ContainsAt(LogLevel::Error, "could not be saved to " + data.Bedroom().string()));
  EXPECT_EQ(FileBytes(data.Bedroom()), saved);
}

// Corrupt saves ---------------------------------------------------------------------------------------------

struct Corruption {
  const char* name;
  void (*spoil)(MyLevelData&, std::vector<std::uint8_t>&);
  const char* reason;  // in the logged error; {N} is the room's number of items, {A} of objects, ±1
};

std::vector<std::uint8_t> Encoded(const MyLevelData& d) { return *EncodeRoomSave(d); }

// The reason with the room's own counts in place of {N}, {N-1}, {N+1}, {A}, {A-1}.
std::string Reason(std::string reason, const MyLevelData& room) {
  const long n = long(room.arrayOfPositionsX.size()), a = long(room.arrayOfStructure.size());
  for (auto [key, value] :
       {std::pair<const char*, long>{"{N-1}", n - 1}, {"{N+1}", n + 1}, {"{N}", n}, {"{A-1}", a - 1}, {"{A}", a}})
    for (size_t at; (at = reason.find(key)) != std::string::npos;)
      reason.replace(at, strlen(key), std::to_string(value));
  return reason;
}

const Corruption kCorruptions[] = {
    {"NotASave",
     [](MyLevelData&, std::vector<std::uint8_t>& b) {
       b = {'h', 'e', 'l', 'l', 'o'};
     },
     "offset"},
    {"CutShort", [](MyLevelData& d, std::vector<std::uint8_t>& b) { b = Encoded(d), b.resize(b.size() / 2); },
     "offset"},
    {"AnItemShort", [](MyLevelData& d, auto&) { d.arrayOfPositionsX.pop_back(); },
     "arrayOfPositionsX has {N-1} entries for the room's {N} items"},
    {"ALayerTooMany", [](MyLevelData& d, auto&) { d.arrayOfSortingLayerName.push_back("Default"); },
     "arrayOfSortingLayerName has {N+1} entries for the room's {N} items"},
    {"TwoGenerators", [](MyLevelData& d, auto&) { d.arrayOfGeneratorObjectUsed.push_back(0); },
     "arrayOfGeneratorObjectUsed has 2 entries for the room's 1 generators"},
    {"NoSwitch", [](MyLevelData& d, auto&) { d.arrayOfSwitcherObjectsUsed.clear(); },
     "arrayOfSwitcherObjectsUsed has 0 entries for the room's 1 switches"},
    {"TwoStateChangers", [](MyLevelData& d, auto&) { d.arrayOfStateChangerObjectsUsed.push_back(1); },
     "arrayOfStateChangerObjectsUsed has 2 entries for the room's 1 state changers"},
    {"AStructureShort", [](MyLevelData& d, auto&) { d.arrayOfStructure.pop_back(); },
     "arrayOfStructure has {A-1} entries for the room's {A} objects"},
    {"AChildPastTheList",
     [](MyLevelData& d, auto&) { d.arrayOfStructure[3].childIndex = int(d.arrayOfStructure.size()); },
     "arrayOfStructure[3].childIndex is {A}, not a place among the room's {A} objects"},
    {"ANegativeChild", [](MyLevelData& d, auto&) { d.arrayOfStructure[0].childIndex = -1; },
     "arrayOfStructure[0].childIndex is -1"},
    {"AParentBelowMinusOne", [](MyLevelData& d, auto&) { d.arrayOfStructure[9].parentIndex = -2; },
     "arrayOfStructure[9].parentIndex is -2"},
    {"AParentPastTheList",
     [](MyLevelData& d, auto&) { d.arrayOfStructure[9].parentIndex = int(d.arrayOfStructure.size()); },
     "arrayOfStructure[9].parentIndex is {A}"},
    {"BallAndTeddyInsideEachOther",
     [](MyLevelData& d, auto&) {
       d.arrayOfStructure[9].parentIndex = 10;  // the ball into the teddy
       d.arrayOfStructure[10].parentIndex = 9;  // and the teddy into the ball
     },
     "arrayOfStructure puts "},
    {"ABookInsideItsOwnShelfPoint", [](MyLevelData& d, auto&) { d.arrayOfStructure[16].parentIndex = 0; },
     "arrayOfStructure puts "},
    {"NoNumberForX", [](MyLevelData& d, auto&) { d.arrayOfPositionsX[2] = std::nanf(""); },
     "arrayOfPositionsX[2] is nan, not a usable number"},
    {"AnEndlessScale", [](MyLevelData& d, auto&) { d.arrayOfLocalScaleX[4] = INFINITY; },
     "arrayOfLocalScaleX[4] is inf, not a usable number"},
    {"ACameraFarAway", [](MyLevelData& d, auto&) { d.CameraX = 1e30f; }, "CameraX is "},
    {"ANegativeGenerator", [](MyLevelData& d, auto&) { d.arrayOfGeneratorObjectUsed[0] = -1; },
     "arrayOfGeneratorObjectUsed[0] is -1 for a generator of 3 items"},
    {"AGeneratorPastItsItems", [](MyLevelData& d, auto&) { d.arrayOfGeneratorObjectUsed[0] = 4; },
     "arrayOfGeneratorObjectUsed[0] is 4 for a generator of 3 items"},
    {"AStateChangerPastItsSteps", [](MyLevelData& d, auto&) { d.arrayOfStateChangerObjectsUsed[0] = 5; },
     "arrayOfStateChangerObjectsUsed[0] is 5 for a state changer of 4 steps"},
    {"ANegativeStateChanger", [](MyLevelData& d, auto&) { d.arrayOfStateChangerObjectsUsed[0] = -1; },
     "arrayOfStateChangerObjectsUsed[0] is -1"},
};

class CorruptSaveTest : public ::testing::TestWithParam<Corruption> {};

// Checked whole before anything of the room is touched: the room opens as it was made, stays playable and
// saves again; the file is kept beside for support.
TEST_P(CorruptSaveTest, GivesTheAuthoredRoomAndABadFile) {
  DataDir data;
  MyLevelData room = FreshBedroom();
  room.arrayOfPositionsX[9] = 3;  // the ball moved, which must not come back
  room.arrayOfSwitcherObjectsUsed[0] = false;
  const std::string reason = Reason(GetParam().reason, room);
  std::vector<std::uint8_t> bytes;
  GetParam().spoil(room, bytes);
  if (bytes.empty()) bytes = Encoded(room);
  WriteFileBytes(data.Bedroom(), bytes);

  BedroomRun again;
  HeadlessDriver& d = *again.d;
  int drops = d.log.Count("Object is dragged inside an area");
  again.WaitForRestore();
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, reason)) << reason << testing::PrintToString(d.log.Texts());
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, "it is kept as " + data.BedroomBad().string()));
  EXPECT_FALSE(fs::exists(data.Bedroom()));
  EXPECT_EQ(FileBytes(data.BedroomBad()), bytes);
  EXPECT_EQ(d.world.Find("Ball")->position(), Vec3(-5, -4.3f, 0));
  EXPECT_FALSE(again.Find("Lamp/Light")->activeSelf());
  EXPECT_GT(d.log.Count("Object is dragged inside an area"), drops) << "the first-visit settling ran";

  again.DragFromTo({-5, -4.0f, 0}, {-6, 1.9f, 0});
  EXPECT_EQ(again.Find("Shelf/Point 2/Ball"), d.world.Find("Ball"));
  again.saver().SaveTheState();
  auto saved = ReadRoomSave(data.Bedroom().string(), nullptr);
  ASSERT_TRUE(saved);
  EXPECT_EQ(again.saver().Check(*saved), "");
}

INSTANTIATE_TEST_SUITE_P(Saves, CorruptSaveTest, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoomSaverTest, UnknownOrMissingLayerNamesComeBackAsDefault) {
  DataDir data;
  MyLevelData room = FreshBedroom();
  room.arrayOfSortingLayerName[9] = "No Such Layer";  // the ball
  room.arrayOfSortingLayerName[10] = std::nullopt;    // the teddy
  room.arrayOfSortingLayerName[11] = "Character_Layer";
  WriteFileBytes(data.Bedroom(), Encoded(room));
  BedroomRun again;
  again.WaitForRestore();
  EXPECT_EQ(again.d->world.Find("Ball")->GetComponent<SpriteView>()->sortingLayerName, "Default");
  EXPECT_EQ(again.d->world.Find("Teddy")->GetComponent<SpriteView>()->sortingLayerName, "Default");
  EXPECT_EQ(again.d->world.Find("Duck")->GetComponent<SpriteView>()->sortingLayerName, "Character_Layer");
  EXPECT_FALSE(fs::exists(data.BedroomBad()));
}

// A parent of -1 frees the object from where it was authored; a save may also turn a parent and its child
// around, which no step of the restore may make into a loop.
TEST(RoomSaverTest, SavedParentsWinOverTheAuthoredOnes) {
  DataDir data;
  MyLevelData room = FreshBedroom();
  // The first entry puts the shelf into the book, which sits on the shelf's first point until a later entry
  // (the stand's point's place, taken for it) frees it.
  room.arrayOfStructure[0] = {15, 0};
  room.arrayOfStructure[15] = {15, 0};
  room.arrayOfStructure[20] = {0, -1};
  room.arrayOfPositionsX[0] = room.arrayOfPositionsY[0] = 0;
  WriteFileBytes(data.Bedroom(), Encoded(room));
  BedroomRun again;
  again.WaitForRestore();
  SceneObject* book = again.d->world.Find("Book");
  SceneObject* shelf = again.d->world.Find("Shelf");
  EXPECT_EQ(book->parent(), nullptr);
  EXPECT_EQ(shelf->parent(), book);
  EXPECT_TRUE(again.d->log.Contains("Book Loading"));
  EXPECT_FALSE(fs::exists(data.BedroomBad()));
}

// The girl asleep in bed, the boy put in the drawer (left open: leaving closes it), mum across the room.
TEST(RoomSaverTest, TheFamilyComesBackInBedInTheDrawerAndWhereItStood) {
  DataDir data;
  Vec3 chest{0, 1.1f, 0};
  auto walk = [&](BedroomRun& room, const char* who, Vec3 feet) {
    room.DragFromTo(room.d->world.Find(who)->position() + chest, feet + chest);
  };
  auto pressTheTab = [](BedroomRun& room) {
    room.d->Tap(room.Find("Main Camera/Progress/DrawerTab/Handle")->GetComponent<UiRect>()->ScreenCenter());
    room.d->StepSeconds(1.0f);
  };
  std::string drawerPoint;  // the standing point the boy got
  {
    BedroomRun room;
    room.d->StepSeconds(0.5f);
    walk(room, "Mum", {-3, -3.5f, 0});
    room.DragFromTo({4, 4, 0}, {-8, 4, 0});  // the view to the bed
    walk(room, "Girl", {11.4f, -1.0f, 0});
    ASSERT_EQ(room.d->world.Find("Girl")->parent(), room.Find("Bed/bedPlacingAreaForSleeping/Sleeper"));
    pressTheTab(room);
    ASSERT_TRUE(CharacterBarController::instance->isCharacterPanelOpen);
    SceneObject* boy = room.d->world.Find("Boy");
    room.DragFromTo(boy->position() + chest, room.Find("Main Camera/Progress/CharacterBar/Point 4")->position());
    ASSERT_NE(boy->parent(), nullptr);
    drawerPoint = boy->parent()->Path();
    ASSERT_EQ(boy->parent()->parent(), room.Find("Main Camera/Progress/CharacterBar"));
    ASSERT_TRUE(boy->GetComponent<Interactable>()->isAllowToDrag) << "the drawer is open";
    SaveRoomBeforeQuitting();
    EXPECT_FALSE(boy->GetComponent<Interactable>()->isAllowToDrag) << "closed before the room is recorded";
  }

  BedroomRun again;
  HeadlessDriver& d = *again.d;
  again.WaitForRestore();
  SceneObject* girl = d.world.Find("Girl");
  EXPECT_EQ(girl->parent(), again.Find("Bed/bedPlacingAreaForSleeping/Sleeper"));
  EXPECT_EQ(girl->GetComponent<AnimationPlayer>()->currentState(), "SleepingAnimation") << "put to bed again";
  EXPECT_TRUE(GameManager::characterOnBed);
  SceneObject* boy = d.world.Find("Boy", true);  // in the closed drawer, hidden
  EXPECT_EQ(boy->parent()->Path(), drawerPoint);
  EXPECT_FALSE(boy->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_FALSE(d.log.Contains("Boy Interacted With Called")) << "not dropped into the room";
  SceneObject* mum = d.world.Find("Mum");
  EXPECT_EQ(mum->parent(), nullptr);
  EXPECT_NEAR(mum->position().x, -3, 1e-3);
  EXPECT_NEAR(mum->position().y, -3.5f, 1e-3);
  EXPECT_TRUE(d.log.Contains("Mum Interacted With Called"));
  EXPECT_FALSE(mum->GetComponent<CharacterManager>()->isInCharacterBar) << "one of the room's";
  EXPECT_TRUE(d.log.Contains("Girl Interacted With Called"));

  again.DragFromTo({0, -1, 0}, {0, 3, 0}, 0.1f);  // a touch ending the replayed taps' hold on the view
  pressTheTab(again);
  EXPECT_TRUE(boy->GetComponent<Interactable>()->isAllowToDrag) << "and out of it again when it opens";
}

// Landing nowhere, a character goes back to where the last drag began, in whatever room that was; restored,
// it stays where it was left.
TEST(RoomSaverTest, ACharacterRestoredOverNothingStaysWhereItWasLeft) {
  DataDir data;
  MyLevelData room;
  size_t mum = 0;
  {
    BedroomRun fresh;
    room = fresh.saver().RecordTheState();
    auto& items = fresh.saver().arrayOfObjectStateToSave;
    while (mum < items.size() && items[mum]->sceneObject().name != "Mum") ++mum;
    ASSERT_LT(mum, items.size());
  }
  room.arrayOfPositionsX[mum] = 40;  // past the end of the floor
  room.arrayOfPositionsY[mum] = 0;
  WriteFileBytes(data.Bedroom(), Encoded(room));
  BedroomRun again;
  ItemMover::previousPosition = {-5, -4.3f, 0};  // a pick-up somewhere
  again.WaitForRestore();
  SceneObject* o = again.d->world.Find("Mum", true);
  EXPECT_NEAR(o->position().x, 40, 1e-3);
  EXPECT_NEAR(o->position().y, 0, 1e-3);
  EXPECT_EQ(ItemMover::previousPosition, Vec3(-5, -4.3f, 0));
}

}  // namespace
}  // namespace ph::test
