/*
 * Checks the bedroom's save file in both directions against .NET's own serializer, run as a
 * separate process that trades rooms with the test as text. One test lets the game save and
 * compares the peer's reading with the game's own; the other has the peer write an edited room and
 * lets the game restore it. The arrays in MyLevelData run in parallel, so one index means the same
 * item in each item array.
 */
#include <gtest/gtest.h>

#include "roomstate/RoomSaveFile.h"
#include "roomstate/StateChangerObject.h"
#include "roomstate/SwitcherObject.h"
#include "tests/nrbf/TestSupport.h"
#include "tests/roomstate/SavedRoom.h"

// The bedroom's saves against a real BinaryFormatter (Mono), through the save codec's .NET peer.
namespace ph::test {
namespace {

namespace fs = std::filesystem;

TEST(RoomSaveInteropTest, BinaryFormatterReadsTheBedroomAsTheGameSavedIt) {
  REQUIRE_PEER();
  DataDir data;
  PlayAndLeaveTheBedroom();
  auto ours = ReadRoomSave(data.Bedroom().string(), nullptr);
  ASSERT_TRUE(ours);
  test::Run read = Shell(GetPeer().command + " read " + test::Quote(data.Bedroom()));
  ASSERT_EQ(read.exitCode, 0) << read.err;
  auto seen = FromPeerText(read.out);
  ASSERT_TRUE(seen) << read.out;
  EXPECT_TRUE(*seen == *ours);
  // Two empty rooms would compare equal as well, so this makes sure there was something to
  // compare.
  EXPECT_FALSE(seen->arrayOfStructure.empty());
  EXPECT_FALSE(seen->arrayOfSwitcherObjectsUsed[0]) << "the lamp was left on";
}

TEST(RoomSaveInteropTest, TheGameRestoresABedroomBinaryFormatterWrote) {
  REQUIRE_PEER();
  DataDir data;
  MyLevelData room = FreshBedroom();
  // Item 9 gets a parent and zero coordinates, which puts it at the point itself; item 6 below
  // gets parent -1 and its place in the room.
  room.arrayOfStructure[9].parentIndex = 17;  // the ball on the shelf's second point
  room.arrayOfPositionsX[9] = room.arrayOfPositionsY[9] = 0;
  room.arrayOfSwitcherObjectsUsed[0] = false;  // the lamp on
  room.arrayOfStateChangerObjectsUsed[0] = 2;
  room.arrayOfGeneratorObjectUsed[0] = 1;  // the rocket out, on the floor
  room.arrayOfActiveStatus[6] = room.arrayOfIsAllowToDrag[6] = true;
  room.arrayOfStructure[6].parentIndex = -1;
  room.arrayOfPositionsX[6] = 1.5f;
  room.arrayOfPositionsY[6] = -3.5f;
  room.CameraX = -2.5f;
  fs::path text = data.File("room.txt");
  WriteText(text, ToPeerText(room));
  test::Run write = Shell(GetPeer().command + " write " + test::Quote(text) + " " + test::Quote(data.Bedroom()));
  ASSERT_EQ(write.exitCode, 0) << write.err;

  // Created only after the peer has written the file, because the room restores from what is on
  // disk.
  BedroomRun again;
  again.WaitForRestore();
  HeadlessDriver& d = *again.d;
  EXPECT_EQ(again.Find("Shelf/Point 2/Ball"), d.world.Find("Ball"));
  EXPECT_TRUE(again.Find("Lamp/Light")->activeSelf());
  EXPECT_EQ(again.Find("Picture")->GetComponent<StateChangerObject>()->touchCount, 2);
  SceneObject* rocket = d.world.Find("Rocket", true);
  EXPECT_TRUE(rocket->activeSelf());
  EXPECT_EQ(rocket->parent(), nullptr);
  EXPECT_NEAR(rocket->position().y, -3.5f, 1e-4);
  EXPECT_NEAR(CameraX(), -2.5f, 1e-4);
  EXPECT_FALSE(fs::exists(data.BedroomBad()));
}

}  // namespace
}  // namespace ph::test
