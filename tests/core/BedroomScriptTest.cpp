#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/CameraController.h"
#include "platform/assets/Assets.h"
#include "platform/core/RunState.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/script/InputScript.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/ui/UiSystem.h"
#include "progress/GameManager.h"
#include "tests/frontend/PixelKit.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;

// The scripted tour of the bedroom that README and reviewers use: real rendering, real touches.
TEST(BedroomScriptTest, ThreeDropsLeaveTheirPicturesAndTheirResults) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  RunState::Reset();
  fs::path out = fs::temp_directory_path() / ("playhouse-tour-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");

  World world;
  world.MakeCurrent();
  UiSystem ui(world);
  UseSceneFolder(world, PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  ASSERT_TRUE(world.LoadSceneNow("3. Bedroom Scene"));
  InputScript script;
  ASSERT_TRUE(script.LoadFile(PLAYHOUSE_SOURCE_DIR "/tools/scripts/bedroom-drops.txt"));
  FrontEndOptions options;
  options.headless = true;
  options.width = 640;
  options.height = 360;
  options.screenshot = (out / "tour.png").string();
  options.script = &script;
  Vec3 duckHome = world.Find("Duck")->position();
  {
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(world), 0);
  }
  for (const char* shot : {"tour-2-shelf.png", "tour-3-bin.png", "tour-5-mid-air.png", "tour-6-landed.png"}) {
    ASSERT_TRUE(fs::exists(out / shot)) << shot;
    EXPECT_EQ(ReadPng(out / shot).width, 640) << shot;
  }
  EXPECT_EQ(world.Find("Ball")->parent(), world.FindByPath("Shelf/Point 2"));
  EXPECT_EQ(world.Find("Duck")->position(), duckHome);
  EXPECT_NEAR(world.Find("Blocks")->position().y, -2, 1e-3);
  world.DestroyImmediate(world.Find("BGMusic"));
  Assets::SetRoot("assets");
  fs::remove_all(out);
}

}  // namespace
}  // namespace ph::test
