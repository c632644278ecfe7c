// Room saves against a real BinaryFormatter (Mono), through tests/nrbf/peer.

#include <gtest/gtest.h>

#include "platform/nrbf/Reader.h"
#include "roomstate/MyLevelData.h"
#include "tests/nrbf/TestSupport.h"

namespace ph {
namespace {

// The parameter carries a function, so each test builds its own copy of the room.
class Interop : public ::testing::TestWithParam<test::NamedRoom> {};

TEST_P(Interop, BinaryFormatterReadsWhatWeWrite) {
  // Has to stand in the test body itself, because the skip and the failure inside the macro work
  // by returning from the function they are in.
  REQUIRE_PEER();
  const MyLevelData room = GetParam().make();
  test::ScratchDir dir;
  test::WriteBytes(dir / "ours.dat", *EncodeRoomSave(room));
  test::Run read = test::Shell(test::GetPeer().command + " read " + test::Quote(dir / "ours.dat"));
  ASSERT_EQ(read.exitCode, 0) << read.err;
  auto seen = test::FromPeerText(read.out);
  ASSERT_TRUE(seen) << read.out;
  // SampleRoom holds a NaN, so this can pass only if the comparison of rooms treats a NaN as equal
  // to itself.
  EXPECT_TRUE(*seen == room);
}

TEST_P(Interop, WeReadWhatBinaryFormatterWritesAndWriteTheSameBytes) {
  REQUIRE_PEER();
  const MyLevelData room = GetParam().make();
  test::ScratchDir dir;
  test::WriteText(dir / "room.txt", test::ToPeerText(room));
  test::Run write = test::Shell(test::GetPeer().command + " write " + test::Quote(dir / "room.txt") + " " +
                                test::Quote(dir / "mono.dat"));
  ASSERT_EQ(write.exitCode, 0) << write.err;
  const std::vector<std::uint8_t> mono = test::ReadBytes(dir / "mono.dat");
  auto decoded = DecodeRoomSave(mono);
  ASSERT_TRUE(decoded) << decoded.error().message;
  EXPECT_TRUE(*decoded == room);
  // Stricter than the comparison above: two files can decode to the same room and still differ in
  // layout.
  EXPECT_EQ(*EncodeRoomSave(room), mono);
}

// Names each run after its room, as in Rooms/Interop.BinaryFormatterReadsWhatWeWrite/Sample.
INSTANTIATE_TEST_SUITE_P(Rooms, Interop, ::testing::ValuesIn(test::AllRooms()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Interop, BinaryFormatterReadsSavesOfAnyLibraryName) {
  REQUIRE_PEER();
  const MyLevelData room = test::SampleRoom();
  test::ScratchDir dir;
  // Only the library name in the file differs from the default; the peer must still read the same
  // room from it.
  test::WriteBytes(dir / "other.dat", *EncodeRoomSave(room, "Playhouse.Rooms, Version=3.0.0.0, Culture=neutral, "
                                                          "PublicKeyToken=null"));
  test::Run read = test::Shell(test::GetPeer().command + " read " + test::Quote(dir / "other.dat"));
  ASSERT_EQ(read.exitCode, 0) << read.err;
  auto seen = test::FromPeerText(read.out);
  ASSERT_TRUE(seen) << read.out;
  EXPECT_TRUE(*seen == room);
}

TEST(Interop, AllKindsFixtureIsWhatBinaryFormatterWrites) {
  REQUIRE_PEER();
  test::ScratchDir dir;
  test::Run kinds = test::Shell(test::GetPeer().command + " kinds " + test::Quote(dir / "kinds.dat"));
  ASSERT_EQ(kinds.exitCode, 0) << kinds.err;
  // Compares the stored fixture with fresh output byte for byte, so a change in either one shows
  // up here.
  EXPECT_EQ(test::ReadBytes(dir / "kinds.dat"),
            test::ReadBytes(std::filesystem::path(PLAYHOUSE_SOURCE_DIR) / "tests/nrbf/fixtures/all-kinds.mono.bin"));
}

}  // namespace
}  // namespace ph
