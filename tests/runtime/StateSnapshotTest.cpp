/*
 * Checks the JSON that StateSnapshot builds from a world, and the file that WriteStateSnapshot
 * saves. The fixture points DataFolder at a path in the temp directory that carries the process
 * id, and deletes it before and after a test without ever creating it. A test can therefore tell
 * whether taking a snapshot made the folder. Worlds are built through the headless driver and read
 * back as parsed JSON, so the checks cover values and order, not layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteView.h"
#include "platform/state/StateSnapshot.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class StateSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files. An id
    // can come round again, so leftovers under the same name are removed first.
    data = fs::temp_directory_path() / ("playhouse-state-" + std::to_string(::getpid()));
    fs::remove_all(data);
    DataFolder::SetOverride(data.string());
  }
  void TearDown() override {
    // The shared store outlives a test, so it is dropped here; otherwise the next test would find
    // the values loaded in this one.
    PreferencesStore::ResetShared();
    DataFolder::SetOverride("");
    fs::remove_all(data);
  }
  fs::path data;
  // Built with the fixture, before SetUp sets the folder override, and destroyed after TearDown.
  HeadlessDriver d;
};

TEST_F(StateSnapshotTest, ObjectsInSceneOrderWithTheirPlacePartsAndFields) {
  SceneObject* shelf = d.world.CreateObject("Shelf");
  shelf->SetPosition({1, 2, 0});
  shelf->tag = "Ground";
  SceneObject* point = d.world.CreateObject("Point", shelf);
  point->SetLocalPosition({0.1f, 0.2f, 0});
  point->SetLocalScale({0.5f, 0.5f, 1});
  point->SetLocalEulerAngles({0, 0, 30});
  point->layer = d.world.physicsLayers.Index("InteractableObject");
  auto* view = point->AddComponent<SpriteView>();
  view->sortingLayerName = "Drag_Layer";
  view->sortingOrder = 7;
  point->AddComponent<SkinnedSpriteView>()->sortingOrder = 3;
  auto* probe = point->AddComponent<Probe>();
  probe->label = "probe";
  probe->target = shelf;
  SceneObject* off = d.world.CreateObject("Off");
  off->SetActive(false);
  d.Step();

  json s = StateSnapshot(d.world);
  EXPECT_EQ(s["frame"], 1);
  // Children follow their parent before the next root: Shelf, Shelf/Point, Off.
  ASSERT_EQ(s["objects"].size(), 3u);
  EXPECT_EQ(s["objects"][0]["path"], "Shelf");
  EXPECT_EQ(s["objects"][0]["parent"], nullptr);
  EXPECT_EQ(s["objects"][0]["tag"], "Ground");
  EXPECT_EQ(s["objects"][2]["path"], "Off");
  EXPECT_EQ(s["objects"][2]["active"], false);
  const json& p = s["objects"][1];
  EXPECT_EQ(p["path"], "Shelf/Point");
  EXPECT_EQ(p["parent"], "Shelf");
  EXPECT_EQ(p["active"], true);
  // JSON numbers compare exactly, so the snapshot has to round: 1 + 0.1f as a float is about
  // 1.10000002, which would not equal 1.1.
  EXPECT_EQ(p["position"], json({1.1, 2.2, 0}));
  EXPECT_EQ(p["scale"], json({0.5, 0.5, 1}));
  EXPECT_EQ(p["rotationZ"], 30);
  EXPECT_EQ(p["layer"], "InteractableObject");
  EXPECT_EQ(p["sprites"], json({{{"type", "SpriteView"}, {"sortingLayer", "Drag_Layer"}, {"sortingOrder", 7}},
                                {{"type", "SkinnedSpriteView"}, {"sortingLayer", "Default"}, {"sortingOrder", 3}}}));
  // Components keep the order they were added in, the two views first, so the Probe is at index 2.
  ASSERT_EQ(p["components"].size(), 3u);
  EXPECT_EQ(p["components"][2]["type"], "Probe");
  EXPECT_EQ(p["components"][2]["label"], "probe");
  EXPECT_EQ(p["components"][2]["target"], "Shelf");
  EXPECT_EQ(s.dump(), StateSnapshot(d.world).dump()) << "the same state gives the same text";
  EXPECT_FALSE(fs::exists(data)) << "a snapshot creates nothing";
  EXPECT_EQ(s["preferences"], json::object());
  EXPECT_EQ(s["dataFiles"], json::array());
}

TEST_F(StateSnapshotTest, PreferencesAndTheDataFolderFiles) {
  fs::create_directories(data / "rooms");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // snapshot reads the folder.
  std::ofstream(data / "rooms" / "b.dat") << "bb";
  std::ofstream(data / "a.txt") << "a";
  {
    std::ofstream(data / "preferences.json") << R"({"Current Index": 2})";
    json s = StateSnapshot(d.world);
    EXPECT_EQ(s["preferences"], json({{"Current Index", 2}})) << "read from the file while the store is closed";
  }
  // The store is first opened here, after preferences.json was written, so it holds the file's key
  // as well as the new one.
  PreferencesStore::Shared().SetInt("HouseUnlocked", 1);
  json s = StateSnapshot(d.world);
  EXPECT_EQ(s["preferences"], json({{"Current Index", 2}, {"HouseUnlocked", 1}}));
  // Files are listed by their path below the folder, sorted; the directory "rooms" gets no entry
  // of its own.
  ASSERT_EQ(s["dataFiles"].size(), 3u);
  EXPECT_EQ(s["dataFiles"][0]["name"], "a.txt");
  EXPECT_EQ(s["dataFiles"][0]["bytes"], 1);
  EXPECT_EQ(s["dataFiles"][0]["fnv1a"], "af63dc4c8601ec8c");  // FNV-1a of "a"
  EXPECT_EQ(s["dataFiles"][1]["name"], "preferences.json");
  EXPECT_EQ(s["dataFiles"][2]["name"], "rooms/b.dat");
  EXPECT_TRUE(s["statics"].is_object());
}

TEST_F(StateSnapshotTest, WritingLogsTheFileAndAFailureIsAnError) {
  fs::path file = data / "out" / "state.json";
  // Neither the data folder nor "out" exists yet, so the writer has to create them.
  ASSERT_TRUE(WriteStateSnapshot(d.world, file.string()));
  std::ifstream f(file);
  EXPECT_EQ(json::parse(f)["scene"], "");
  EXPECT_TRUE(d.log.Contains("State " + file.string()));
  // state.json is a regular file by now, so no folder can be made at that path and the write must
  // fail.
  EXPECT_FALSE(WriteStateSnapshot(d.world, (data / "out" / "state.json" / "inside").string()));
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, "not written"));
}

}  // namespace
}  // namespace ph::test
