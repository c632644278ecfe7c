// The playhouse-save command-line tool.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/nrbf/Reader.h"
#include "roomstate/MyLevelData.h"
#include "tests/nrbf/TestSupport.h"

namespace ph {
namespace {

// The program path is quoted here but args is passed on as it stands, so callers quote each path
// themselves. The result is a shell line, which is why some tests can append a redirection to it.
std::string Tool(const std::string& args) { return test::Quote(PLAYHOUSE_SAVE_EXE) + " " + args; }

TEST(SaveTool, Help) {
  test::Run run = test::Shell(Tool("--help"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("playhouse-save dump FILE"), std::string::npos);
  EXPECT_NE(run.out.find("playhouse-save write"), std::string::npos);
  // A command line the tool can't understand, here an unknown command or none, exits with 2. Code
  // 1 is kept for good commands whose input or output fails, as
  // RefusesBadInputWithAMessageAndExitCode1 checks.
  EXPECT_EQ(test::Shell(Tool("frobnicate")).exitCode, 2);
  EXPECT_EQ(test::Shell(Tool("")).exitCode, 2);
}

TEST(SaveTool, DumpsASaveAsJsonWithMemberNames) {
  test::ScratchDir dir;
  test::WriteBytes(dir / "room.dat", *EncodeRoomSave(test::SampleRoom()));
  test::Run run = test::Shell(Tool("dump " + test::Quote(dir / "room.dat")));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // ordered_json keeps the keys in the order the tool printed them. Plain nlohmann::json sorts
  // them, which would put "CameraX" before "arrayOfPositionsX" and make the checks on front and
  // back meaningless.
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(run.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys.front(), "arrayOfPositionsX");
  EXPECT_EQ(keys.size(), 13u);
  EXPECT_EQ(keys.back(), "CameraX");
  EXPECT_EQ(json["CameraX"], -2.25);
  // The check is on the printed text, not the number: a 32-bit -0.1 widened to double would print
  // as -0.10000000149011612.
  EXPECT_EQ(json["arrayOfPositionsX"][1].dump(), "-0.1") << "floats print at their own precision";
  // JSON has no literal for NaN, so the dump carries it as a string.
  EXPECT_EQ(json["arrayOfPositionsY"][0], "NaN");
  // A null string stays null in the dump and is not turned into "".
  EXPECT_EQ(json["arrayOfSortingLayerName"][1], nullptr);
  EXPECT_EQ(json["arrayOfSortingLayerName"][2], "Grüße 🏠 Спальня");
  EXPECT_EQ(json["arrayOfStructure"][0], (nlohmann::ordered_json{{"childIndex", 0}, {"parentIndex", -1}}));
  EXPECT_EQ(json["arrayOfSwitcherObjectsUsed"], (nlohmann::ordered_json{true, false, true}));
}

// The files are compared byte for byte, so the JSON has to carry everything the encoder puts in a
// save, NaN and null strings included.
TEST(SaveTool, WriteFromDumpedJsonGivesTheSameFile) {
  for (const auto& named : test::AllRooms()) {
    SCOPED_TRACE(named.name);
    // A new folder for each room keeps a file from the previous round from being compared by
    // mistake.
    test::ScratchDir dir;
    const std::vector<std::uint8_t> original = *EncodeRoomSave(named.make());
    test::WriteBytes(dir / "room.dat", original);
    ASSERT_EQ(test::Shell(Tool("dump " + test::Quote(dir / "room.dat")) + " > " + test::Quote(dir / "room.json"))
                  .exitCode,
              0);
    test::Run write = test::Shell(Tool("write " + test::Quote(dir / "room.json") + " " + test::Quote(dir / "new.dat")));
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(test::ReadBytes(dir / "new.dat"), original);
  }
}

TEST(SaveTool, WriteTakesTheLibraryName) {
  test::ScratchDir dir;
  test::WriteBytes(dir / "room.dat", *EncodeRoomSave(test::SampleRoom()));
  test::Shell(Tool("dump " + test::Quote(dir / "room.dat")) + " > " + test::Quote(dir / "room.json"));
  // Single quotes keep the name, with its comma and space, as one shell argument.
  test::Run write = test::Shell(Tool("write --library 'Mod, Version=1.0.0.0' " + test::Quote(dir / "room.json") +
                                     " " + test::Quote(dir / "mod.dat")));
  ASSERT_EQ(write.exitCode, 0) << write.err;
  // The raw decoder is used because the library name belongs to the stream, outside the room's own
  // members.
  auto graph = nrbf::Decode(test::ReadBytes(dir / "mod.dat"));
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph->libraries.begin()->second, "Mod, Version=1.0.0.0");
}

TEST(SaveTool, RefusesBadInputWithAMessageAndExitCode1) {
  test::ScratchDir dir;
  std::vector<std::uint8_t> truncated = *EncodeRoomSave(test::SampleRoom());
  // The first 100 bytes still hold the stream header, so this file fails later than text.dat and
  // with a different reason.
  truncated.resize(100);
  test::WriteBytes(dir / "truncated.dat", truncated);
  test::WriteText(dir / "text.dat", "not a save\n");
  test::WriteText(dir / "broken.json", "{\"arrayOfPositionsX\": [");
  test::WriteText(dir / "partial.json", "{\"arrayOfPositionsX\": []}");
  test::WriteText(dir / "typo.json", "{\"arrayOfPositionX\": []}");
  test::WriteText(dir / "huge-number.json", "{\"arrayOfPositionsX\": [1e400]}");  // valid JSON, past any float
  test::WriteBytes(dir / "room.dat", *EncodeRoomSave(test::SampleRoom()));
  // This JSON is good, so the two cases that use it can fail only at their output path.
  test::Shell(Tool("dump " + test::Quote(dir / "room.dat")) + " > " + test::Quote(dir / "room.json"));
  struct Case {
    std::string args;
    // A fragment to be found in stderr; the tool may print more around it. /dev/zero never ends,
    // so its case finishes only because reading stops at the size limit.
    std::string message;
  } cases[] = {
      {"dump " + test::Quote(dir / "truncated.dat"), "truncated.dat is not a valid room save: unexpected end of data"},
      {"dump " + test::Quote(dir / "text.dat"),
       "text.dat is not a valid room save: not an NRBF stream: no SerializedStreamHeader record at byte offset 0"},
      {"dump " + test::Quote(dir / "missing.dat"),
       "cannot read " + (dir / "missing.dat").string() + ": No such file or directory"},
      {"dump " + test::Quote(dir.path()), "cannot read " + dir.path().string() + ": it is a directory"},
      {"dump /dev/zero", "cannot read /dev/zero: it is larger than 64 MiB"},
      {"write " + test::Quote(dir.path()) + " " + test::Quote(dir / "out.dat"), "it is a directory"},
      {"write " + test::Quote(dir / "broken.json") + " " + test::Quote(dir / "out.dat"), "is not valid JSON: "},
      {"write " + test::Quote(dir / "huge-number.json") + " " + test::Quote(dir / "out.dat"),
       "huge-number.json cannot be read: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
      {"write " + test::Quote(dir / "room.json") + " " + test::Quote(dir / "no-such-folder" / "out.dat"),
       "cannot write " + (dir / "no-such-folder" / "out.dat").string() + ": No such file or directory"},
      {"write " + test::Quote(dir / "room.json") + " " + test::Quote(dir.path()),
       "cannot write " + dir.path().string() + ": Is a directory"},
      {"write " + test::Quote(dir / "partial.json") + " " + test::Quote(dir / "out.dat"),
       "missing member arrayOfPositionsY"},
      {"write " + test::Quote(dir / "typo.json") + " " + test::Quote(dir / "out.dat"),
       "unknown member arrayOfPositionX"},
  };
  for (const Case& c : cases) {
    test::Run run = test::Shell(Tool(c.args));
    EXPECT_EQ(run.exitCode, 1) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Errors leave stdout empty, so a redirected dump holds no error text.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  // Five of the write cases name this same target, so one check after the loop covers them: input
  // is judged before the output file is created.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.dat"));
}

}  // namespace
}  // namespace ph
