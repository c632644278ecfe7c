// A short soak of every shipped scene: random taps, drags, stray fingers, the mouse and the back key, on the
// screen and far off it, wherever they lead (doors, buttons and the back key change scenes). The long one,
// under ASan and UBSan, is tools/soak.sh.

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/script/InputScript.h"
#include "tools/content-audit/ShippedContent.h"
#include "tools/touch-script/TouchScript.h"

namespace ph::test {
namespace {

class SceneSoakTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets"); }
  void TearDown() override { Assets::SetRoot("assets"); }
};

TEST_P(SceneSoakTest, RandomInputCrashesNothingLogsNoErrorAndLeavesNothingBehind) {
  const std::string& scene = GetParam();
  HeadlessDriver d;
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  ASSERT_TRUE(d.LoadScene(scene));
  d.StepSeconds(2);
  const size_t settled = d.world.ObjectCount();

  std::uint32_t seed = 20261224;
  for (char c : scene) seed = seed * 31 + static_cast<unsigned char>(c);
  soak::TouchScript touches = soak::MakeTouchScript(seed, 3000, 1280, 720, 200);  // the back key now and then
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(touches.text, "soak", &error)) << error;
  std::set<std::string> visited;
  long frames = 0;
  for (; !script.finished() && frames < 20000; ++frames) {
    script.BeginFrame(d.world);
    d.Step();
    visited.insert(d.world.activeSceneName());
  }
  EXPECT_TRUE(script.finished());
  for (int finger = 0; finger < 4; ++finger) d.TouchUp({640, 360}, finger);
  d.MouseUp({640, 360});
  d.StepSeconds(8);  // whatever was under way (a scene change, a landing) comes to its end
  std::printf("%s: %ld events in %ld frames, through %zu scenes, ending in \"%s\"\n", scene.c_str(), touches.events,
              frames, visited.size(), d.world.activeSceneName().c_str());

  for (const LogLine& line : d.log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << scene << ": " << line.text;
  for (SceneObject* root : d.world.roots())
    root->ForEachInHierarchy(
        [&](SceneObject& o) { EXPECT_TRUE(IsUsablePoint(o.position())) << scene << ": " << o.Path(); });

  // Coming back to the scene finds it as a first visit found it, give or take what outlives a scene (the
  // music, the ads) and what the player left in it (a generator's toys out, a photo): nothing piles up.
  ASSERT_TRUE(d.LoadScene(scene));
  d.StepSeconds(2);
  EXPECT_LE(d.world.ObjectCount(), settled + 40) << scene << ": objects left behind by the soak";
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SceneSoakTest,
                         ::testing::ValuesIn(content::ShippedScenes(PLAYHOUSE_SOURCE_DIR "/assets/scenes")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace ph::test
