/*
 * Checks that state held in statics and world tables belongs to one run. Variables are registered
 * with PH_RUN_STATIC together with a start value, constructing a HeadlessDriver puts them back to
 * it, and RunState::Snapshot writes them to JSON by name. Tests therefore change values under one
 * driver and look at them under the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/core/RunState.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/scene/RunStatic.h"
#include "platform/system/Application.h"
#include "tests/support/TempAssets.h"

namespace ph::test {

struct RunCounters {
  static int visits;
  static std::vector<int> seen;
  static Ref<SceneObject> last;
};
// The start values 3 and {1, 2} differ from an empty value, so a reset that merely cleared the
// variables would be noticed.
PH_RUN_STATIC(int, RunCounters::visits, 3);
PH_RUN_STATIC(std::vector<int>, RunCounters::seen, {1, 2});
PH_RUN_STATIC(Ref<SceneObject>, RunCounters::last);

namespace {

TEST(RunStateTest, ANewDriverStartsARunWithEveryStaticAtItsStartValue) {
  TempAssets assets;
  assets.Solid("red", "#ff0000");
  SpriteRef before;
  {
    // The inner scope ends this driver before the next begins, so two runs follow each other
    // instead of overlapping.
    HeadlessDriver d;
    RunCounters::visits = 9;
    RunCounters::seen.push_back(3);
    RunCounters::last = d.world.CreateObject("Left behind");
    before = Assets::Sprite("sprites/red.svg");
    Application::Quit();
    Application::SetNetworkReachable(false);

    nlohmann::json shown;
    RunState::Snapshot(shown);
    EXPECT_EQ(shown["RunCounters.visits"], 9);
    EXPECT_EQ(shown["RunCounters.seen"], nlohmann::json({1, 2, 3}));
    EXPECT_EQ(shown["RunCounters.last"], "Left behind");
  }
  HeadlessDriver next;
  EXPECT_EQ(RunCounters::visits, 3);
  EXPECT_EQ(RunCounters::seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(RunCounters::last.get(), nullptr);
  EXPECT_EQ(World::current(), &next.world);
  EXPECT_NE(Assets::Sprite("sprites/red.svg"), before) << "the asset caches start empty";
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_TRUE(Application::networkReachable());
}

TEST(RunStateTest, SnapshotsListTheShownStaticsSortedByName) {
  nlohmann::json shown;
  RunState::Snapshot(shown);
  ASSERT_TRUE(shown.is_object());
  std::string previous;
  for (const auto& [name, value] : shown.items()) {
    // Strictly less, so a name listed twice fails as well as one out of order.
    EXPECT_LT(previous, name);
    previous = name;
  }
  EXPECT_TRUE(shown.contains("RunCounters.visits"));
}

TEST(RunStateTest, LayerTablesBelongToTheirWorld) {
  HeadlessDriver a;
  a.world.sortingLayers.SetOrder({"UI_Layer", "Default"});
  int custom = a.world.physicsLayers.Index("Custom Layer");
  // Both worlds are alive here, so a table shared between them would show the changes made through
  // the first.
  HeadlessDriver b;
  EXPECT_EQ(b.world.sortingLayers.Order(),
            (std::vector<std::string>{"Default", "Default_Layer", "Character_Layer", "Drag_Layer", "UI_Layer"}));
  EXPECT_EQ(b.world.physicsLayers.Find("Custom Layer"), -1);
  EXPECT_EQ(a.world.physicsLayers.Name(custom), "Custom Layer");
}

}  // namespace
}  // namespace ph::test
