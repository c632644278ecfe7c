#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "flow/SceneFlow.h"
#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PreferencesStore.h"
#include "progress/GameManager.h"
#include "roomstate/MyLevelData.h"
#include "roomstate/StateSaverAndLoader.h"

namespace ph::test {

// A data folder of the test's own, where the game keeps its saves while it lives.
class DataDir {
 public:
  DataDir() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("playhouse-rooms-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    DataFolder::SetOverride(path.string());
  }
  ~DataDir() {
    PreferencesStore::ResetShared();
    DataFolder::SetOverride("");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;

  std::filesystem::path File(const std::string& name) const { return path / name; }
  std::filesystem::path Bedroom() const { return File("3. Bedroom Scene.dat"); }
  std::filesystem::path BedroomBad() const { return File("3. Bedroom Scene.dat.bad"); }

  std::filesystem::path path;
};

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A shipped room scene in a run of its own (a new run each time: statics start again, files stay), in house
// `house` (GameManager.houseSelected).
class RoomRun {
 public:
  explicit RoomRun(const std::string& scene, int house = 0) {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d = std::make_unique<HeadlessDriver>();
    GameManager::houseSelected = house;
    d->SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    EXPECT_TRUE(d->LoadScene(scene)) << scene;
    d->Step(2);
  }
  ~RoomRun() {
    d.reset();
    Assets::SetRoot("assets");
  }
  RoomRun(const RoomRun&) = delete;
  RoomRun& operator=(const RoomRun&) = delete;
  SceneObject* Find(const std::string& path) const { return d->world.FindByPath(path); }
  StateSaverAndLoader& saver() const { return *StateSaverAndLoader::instance; }
  // A tap, and the drag controller's 0.05 s after it: a touch that begins sooner loses its item to that release.
  void TapAt(Vec3 world) {
    d->Tap(d->ToScreen(world));
    d->StepSeconds(0.1f);
  }
  // A finger from `from` to `to`, then time for the drop and its move to end.
  void DragFromTo(Vec3 from, Vec3 to, float settle = 0.8f) {
    d->Drag(d->ToScreen(from), d->ToScreen(to), 8);
    d->StepSeconds(settle);
  }
  // Up to the restore of a saved room, 1 s after the start, and a moment for what it starts.
  void WaitForRestore() { d->StepSeconds(1.4f); }

  std::unique_ptr<HeadlessDriver> d;
};

class BedroomRun : public RoomRun {
 public:
  BedroomRun() : RoomRun("3. Bedroom Scene") {}
};

inline float CameraX() { return Camera::main()->sceneObject().position().x; }

// Leaves the bedroom the way a player would: plays in it, then quits (which saves the room as a door does).
inline void PlayAndLeaveTheBedroom() {
  BedroomRun room;
  HeadlessDriver& d = *room.d;
  room.TapAt({-3.2f, 1.4f, 0});                              // the lamp on
  for (int i = 0; i < 3; ++i) room.TapAt({-4.1f, 2.6f, 0});  // the picture to its third step
  room.DragFromTo({-5, -4.0f, 0}, {-6, 1.9f, 0});            // the ball onto the shelf's free middle point
  ASSERT_EQ(room.Find("Shelf/Point 2/Ball"), d.world.Find("Ball")) << d.world.Find("Ball")->Path();
  room.TapAt({5.6f, -0.8f, 0});  // the cupboard opens...
  d.StepSeconds(1.1f);
  room.DragFromTo({-0.5f, -3.0f, 0}, {5.95f, -1.2f, 0});  // ...and takes the blocks
  room.DragFromTo({2, 4, 0}, {8, 4, 0});                  // the view to the left wall
  room.DragFromTo({-7.9f, -1.2f, 0}, {-4.5f, -3.2f, 0});  // a toy from the chest
  room.DragFromTo({-10.5f, -2.7f, 0}, {1, -2.6f, 0});     // the teddy on its way to bed
  room.DragFromTo({4, 4, 0}, {-8, 4, 0});                 // the view to the right wall
  room.DragFromTo({1, -2.6f, 0}, {8.7f, 0.0f, 0});        // the teddy on the pillow
  room.DragFromTo({0, 4, 0}, {3, 4, 0});                  // and back a little
  ASSERT_EQ(room.Find("Bed/Pillow/Spot/Teddy"), d.world.Find("Teddy"));
  ASSERT_NEAR(CameraX(), 3.0f, 1e-3);
  SaveRoomBeforeQuitting();
  EXPECT_TRUE(GameManager::stateSaved);
  EXPECT_TRUE(d.log.Contains("State is Saving,..."));
}

// The bedroom as a first visit records it, with its lists' sizes: 24 items (the family among them), 142 objects, 1
// generator of 3 toys, 1 switch, 1 state changer of 4 looks.
inline MyLevelData FreshBedroom() {
  BedroomRun room;
  return room.saver().RecordTheState();
}

}  // namespace ph::test
