/*
 * A recorded input script is played through the real front end without a window, and the pictures
 * and state files it writes are then checked. The scene, the script and the output options are
 * prepared first, `Run` plays everything, and the checks read nothing but the files. Where an
 * object ended up is read from its path in the snapshot, because the path spells out its parents.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/script/InputScript.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "tests/frontend/PixelKit.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A file that cannot be opened is recorded as a failure and gives an empty object, so the parser
// does not throw.
json ReadState(const fs::path& file) {
  std::ifstream f(file);
  EXPECT_TRUE(f.good()) << file;
  return f ? json::parse(f) : json::object();
}

// The result points into `state`, so it is valid no longer than that snapshot; it is null when no
// object has the path.
const json* Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// `playhouse --headless --scene "3. Bedroom Scene" --script tools/scripts/bedroom-family.txt --screenshot
// family.png --state family.json`: mum dressed from the rack and seated, the girl put to bed, the boy given
// the balloon, with a picture and a snapshot at each step.
TEST(BedroomFamilyScriptTest, MumIsDressedAndSeatedTheGirlSleepsAndTheBoyHoldsTheBalloon) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path out = fs::temp_directory_path() / ("playhouse-family-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  // The asset root is shared by the process, so it is remembered here and restored at the end.
  std::string previousRoot = Assets::Root();
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  {
    // The block ends the front end and the driver before the files are read. `frontEnd` is
    // declared last and so destroyed first, while the script that the options point to still
    // exists.
    HeadlessDriver d;
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
    InputScript script;
    ASSERT_TRUE(script.LoadFile(PLAYHOUSE_SOURCE_DIR "/tools/scripts/bedroom-family.txt"));
    FrontEndOptions options;
    options.headless = true;
    options.width = 640;
    options.height = 360;
    options.screenshot = (out / "family.png").string();
    options.state = (out / "family.json").string();
    options.script = &script;
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(d.world), 0);
  }
  for (const char* mark :
       {"family-1-start", "family-2-dressed", "family-3-seated", "family-4-asleep", "family-5-balloon"})
    EXPECT_EQ(ReadPng(out / (std::string(mark) + ".png")).width, 640) << mark;

  json dressed = ReadState(out / "family-2-dressed.json");
  // Stops the test on a null result, which the next line would dereference.
  ASSERT_TRUE(Object(dressed, "Mum/SpriteMeshes/Body/Dress_2"));
  EXPECT_TRUE((*Object(dressed, "Mum/SpriteMeshes/Body/Dress_2"))["activeSelf"]);
  EXPECT_FALSE((*Object(dressed, "Mum/SpriteMeshes/Body/Dress_1"))["activeSelf"]);
  EXPECT_TRUE(Object(dressed, "Garment Rack/Hanger 3/Dress 2")) << "the top is back on its hanger";

  json seated = ReadState(out / "family-3-seated.json");
  EXPECT_TRUE(Object(seated, "Sofa/Left/Seat/Point/Mum"));

  json asleep = ReadState(out / "family-4-asleep.json");
  EXPECT_TRUE(Object(asleep, "Bed/bedPlacingAreaForSleeping/Sleeper/Girl"));
  EXPECT_EQ(asleep["statics"]["GameManager.characterOnBed"], true);

  json balloon = ReadState(out / "family-5-balloon.json");
  EXPECT_TRUE(Object(balloon, "Boy/SpriteMeshes/Body/LeftArm_1/LeftArm_2/LeftArm_3/LeftHand/Grip/Pink Balloon"));

  // Dressing has to show in the picture, not just in the state file.
  Image start = ReadPng(out / "family-1-start.png"), dressedPicture = ReadPng(out / "family-2-dressed.png");
  EXPECT_NE(start.pixels, dressedPicture.pixels);
  Assets::SetRoot(previousRoot);
  fs::remove_all(out);
}

}  // namespace
}  // namespace ph::test
