/*
 * Plays a drag into the tub and out again with the shipped prefabs instead of a rig built in code.
 * SetUp writes a small scene as JSON to a temporary file and loads it through the headless driver;
 * Walk then drags in screen coordinates, as a finger would. The assets root is shared by the whole
 * process, so TearDown sets it back as well as removing the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "characters/CharacterManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "progress/GameManager.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The washroom's shower corner with the girl beside it, built from the shipped prefabs.
class RoomSeatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    // The ground's shape, 3 high and shifted by -1.5 from y = -2, covers y from -5 to -2, so the
    // girl's feet at -3.5 are on it. The "set" entry lists the tub's area among those she may be
    // placed in.
    json objects = json::array(
        {{{"name", "Main Camera"},
          {"position", {0, 0, -10}},
          {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}},
         {{"name", "Background"},
          {"components", {{{"type", "SpriteView"}, {"sprite", "sprites/washroom/washroom_bg_h1.svg"}}}}},
         {{"name", "Ground"},
          {"tag", "Ground"},
          {"position", {0, -2, 0}},
          {"components", {{{"type", "HitShape"}, {"size", {30, 3}}, {"offset", {0, -1.5}}, {"isTrigger", true}}}}},
         {{"name", "MainScript"},
          {"components",
           {{{"type", "MainScript"}, {"bgTransform", "Background"}},
            {{"type", "ItemMover"}, {"interactableLayer", {"InteractableObject"}}}}}},
         {{"prefab", "prefabs/washroom/shower_tub.json"}, {"position", {1, -3.2, 0}}},
         {{"prefab", "prefabs/characters/girl.json"},
          {"position", {-5, -3.5, 0}},
          {"set",
           {{"", {{"CharacterManager", {{"arrayOfAreasToCollideWith", {"ShowerCorner/Tub/placingObjectInTub"}}}}}}}}}});
    // The process id keeps test processes running side by side from writing the same file.
    file = fs::temp_directory_path() / ("playhouse-seats-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before it is loaded.
    std::ofstream(file) << json{{"name", "seats"}, {"objects", objects}}.dump();
    ASSERT_TRUE(d.LoadSceneFile(file.string()));
    d.Step(2);
  }
  void TearDown() override {
    fs::remove(file);
    Assets::SetRoot("assets");
  }
  void Walk(SceneObject* who, Vec3 feet) {
    // Grabbed 1.1 above the feet; adding the same offset to the target makes the feet land at
    // `feet`.
    Vec3 chest{0, 1.1f, 0};
    d.Drag(d.ToScreen(who->position() + chest), d.ToScreen(feet + chest), 8);
    d.StepSeconds(0.8f);
  }
  fs::path file;
  HeadlessDriver d;
};

TEST_F(RoomSeatsTest, TheGirlBathesInTheFullTubAndTheFlagFollowsHer) {
  SceneObject* tub = d.world.FindByPath("ShowerCorner/Tub/placingObjectInTub");
  ASSERT_NE(tub, nullptr);
  tub->GetComponent<HitShape>()->SetEnabled(true);  // as the tub does once it is full
  SceneObject* girl = d.world.Find("Girl");
  SceneObject* point = tub->GetChild(0);
  // Aimed 0.1 above the point, so she has to be taken by the area and not just dropped on the
  // exact spot.
  Walk(girl, point->position() + Vec3{0, 0.1f, 0});
  EXPECT_EQ(girl->parent(), point);
  EXPECT_TRUE(GameManager::characterInTub);
  EXPECT_EQ(girl->GetComponent<AnimationPlayer>()->currentState(), "SittingAnimation");
  Walk(girl, {-5, -3.5f, 0});
  EXPECT_EQ(girl->parent(), nullptr);
  EXPECT_FALSE(GameManager::characterInTub);
}

}  // namespace
}  // namespace ph::test
