/*
 * Plays a scripted run of the bedroom through the SDL front end on dummy video and audio drivers,
 * then judges it from the PNG and JSON files it left in a temporary folder. The run has to finish
 * first, because the later checks read those files and not the live world. ReadState parses a
 * snapshot and Object picks one entry out of it by path; each records a failure and returns an
 * empty object when it finds nothing. The checks follow the marks in order, with the duck's
 * starting position kept for a later comparison.
 */
#include <gtest/gtest.h>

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

json ReadState(const fs::path& file) {
  std::ifstream f(file);
  EXPECT_TRUE(f.good()) << file;
  if (!f) return json::object();
  return json::parse(f);
}

// The object at `path` in a state snapshot (the first one of that path).
json Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"])
    if (o["path"] == path) return o;
  ADD_FAILURE() << "no object " << path << " in the snapshot";
  return json::object();
}

// The scripted tour of the bedroom that README and reviewers use, as `playhouse --headless --script
// tools/scripts/bedroom-drops.txt --screenshot tour.png --state tour.json` plays it: real rendering, real
// touches, and a state snapshot beside every picture telling where things are.
TEST(BedroomScriptTest, ThreeDropsLeaveTheirPicturesAndTheirResults) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The process id keeps test processes running side by side out of each other's folder; clearing
  // it first means a picture left under a reused id cannot pass for a new one.
  fs::path out = fs::temp_directory_path() / ("playhouse-tour-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  std::string previousRoot = Assets::Root();
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  {
    HeadlessDriver d;
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
    InputScript script;
    ASSERT_TRUE(script.LoadFile(PLAYHOUSE_SOURCE_DIR "/tools/scripts/bedroom-drops.txt"));
    FrontEndOptions options;
    options.headless = true;
    options.width = 640;
    options.height = 360;
    options.screenshot = (out / "tour.png").string();
    options.state = (out / "tour.json").string();
    // Only a pointer is handed over, so the script has to outlive the run.
    options.script = &script;
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(d.world), 0);
  }

  for (const char* mark :
       {"tour-1-start", "tour-2-shelf", "tour-3-bin", "tour-4-bin-after", "tour-5-mid-air", "tour-6-landed"}) {
    EXPECT_EQ(ReadPng(out / (std::string(mark) + ".png")).width, 640) << mark;
    EXPECT_TRUE(fs::exists(out / (std::string(mark) + ".json"))) << mark;
  }
  // What the pictures show, by the snapshots taken with them.
  json start = ReadState(out / "tour-1-start.json");
  EXPECT_EQ(start["scene"], "3. Bedroom Scene");
  json duckHome = Object(start, "Duck")["position"];
  // The match is exact: the snapshot must hold -4.4 itself, not the float widened to -4.4000001.
  // The whole number 0 still equals 0.0.
  EXPECT_EQ(duckHome, json({4.5, -4.4, 0}));

  json shelf = ReadState(out / "tour-2-shelf.json");
  // The path includes the parents, so this lookup fails unless the ball already hangs under the
  // point.
  json ball = Object(shelf, "Shelf/Point 2/Ball");
  EXPECT_EQ(ball["parent"], "Shelf/Point 2");
  EXPECT_EQ(ball["position"], Object(shelf, "Shelf/Point 2")["position"]) << "the move onto the point is over";

  json bin = ReadState(out / "tour-3-bin.json");
  json duckInBin = Object(bin, "Bin/Opening/Duck");
  EXPECT_EQ(duckInBin["parent"], "Bin/Opening");
  // The mark has to fall while the shrinking is under way.
  EXPECT_LT(duckInBin["scale"][0].get<double>(), 1) << "shrinking into the bin";

  json binAfter = ReadState(out / "tour-4-bin-after.json");
  EXPECT_EQ(Object(binAfter, "Duck")["parent"], nullptr);
  EXPECT_EQ(Object(binAfter, "Duck")["position"], duckHome) << "and back home";

  json midAir = ReadState(out / "tour-5-mid-air.json");
  EXPECT_GT(Object(midAir, "Blocks")["position"][1].get<double>(), -2) << "not landed yet";
  EXPECT_EQ(Object(midAir, "Blocks")["sprites"][0]["sortingLayer"], "Default_Layer");

  json landed = ReadState(out / "tour-6-landed.json");
  json blocks = Object(landed, "Blocks");
  EXPECT_EQ(blocks["position"][1], -2) << "on the floor's line";
  // The whole entry is compared, so an extra field fails too. The order is 700 * 35 = 24500, for
  // depth 700 at y = -2.
  EXPECT_EQ(blocks["sprites"][0],
            json({{"type", "SpriteView"}, {"sortingLayer", "Default"}, {"sortingOrder", (500 + 200) * 35}}));
  EXPECT_EQ(blocks["scale"], json({1, 1, 1}));
  EXPECT_EQ(ReadState(out / "tour.json")["objects"], landed["objects"]) << "the end is the last mark's frame";

  // The pictures differ where the ball was taken from.
  Image first = ReadPng(out / "tour-1-start.png"), second = ReadPng(out / "tour-2-shelf.png");
  EXPECT_NE(first.pixels, second.pixels);

  Assets::SetRoot(previousRoot);
  fs::remove_all(out);
}

}  // namespace
}  // namespace ph::test
