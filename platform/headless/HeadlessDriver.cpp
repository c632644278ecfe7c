/*
 * Drives a world from code: it loads or builds a scene, advances it by a constant frame time and
 * plays touches into it. NewRun resets run-wide state, seeds chance and, unless a data folder is
 * already chosen, gives the run a temporary one that its destructor removes. Gestures alternate
 * touch events with steps, so the world gets to process one event before the next arrives.
 */
#include "platform/headless/HeadlessDriver.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/audio/SoundOutput.h"
#include "platform/camera/Camera.h"
#include "platform/core/Random.h"
#include "platform/core/RunState.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/FrameCollector.h"
#include "platform/scene/Fields.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/system/Application.h"

namespace ph {

// Every test run draws the same chances.
HeadlessDriver::NewRun::NewRun() {
  RunState::Reset();
  Random::Seed(1);
  // `ownDataFolder` stays empty here, which tells the destructor that it has no folder to remove.
  if (DataFolder::HasOverride()) return;
  static std::atomic<int> serial{0};
  // The process id separates processes running at once, and the serial separates runs within one
  // process.
  ownDataFolder = (std::filesystem::temp_directory_path() /
                   ("playhouse-run-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                      .string();
  std::error_code ec;
  // Clears leftovers from an earlier process that had the same id; the error code form does not
  // throw when removal fails.
  std::filesystem::remove_all(ownDataFolder, ec);
  DataFolder::SetOverride(ownDataFolder);
  // The shared store must be reset after the folder changes, or preferences from the previous
  // folder could carry over.
  PreferencesStore::ResetShared();
}

HeadlessDriver::NewRun::~NewRun() {
  if (ownDataFolder.empty()) return;
  // Undoes the override only if it is still this run's; a folder chosen since then stays in force.
  if (DataFolder::Path() == ownDataFolder) {
    DataFolder::SetOverride("");
    PreferencesStore::ResetShared();
  }
  std::error_code ec;
  std::filesystem::remove_all(ownDataFolder, ec);
}

HeadlessDriver::HeadlessDriver(float ft, int w, int h) : log(false), ui(world), frameTime(ft) {
  world.screen = {w, h};
  SoundOutput::Of(world).Use(&sound);
  PointerRouter::Of(world);
  UseSceneFolder(world, "assets/scenes");
  world.MakeCurrent();
  Application::SetNetworkReachable(true);
}

// The world's players stop their sounds as it goes; `sound` goes first.
HeadlessDriver::~HeadlessDriver() { SoundOutput::Of(world).Use(nullptr); }

void HeadlessDriver::SetScenesFolder(const std::string& folder) { UseSceneFolder(world, folder); }

bool HeadlessDriver::LoadSceneFile(const std::string& path) {
  // Another world may have become current since this driver was built.
  world.MakeCurrent();
  return AddSceneFile(world, path);
}

void HeadlessDriver::Build(const SceneBuilder& builder) {
  world.MakeCurrent();
  builder(world);
}

void HeadlessDriver::Step(int frames) {
  world.MakeCurrent();
  for (int i = 0; i < frames; ++i) {
    world.Step(frameTime);
    if (collectFrames) CollectFrame(world, frame);
  }
}

void HeadlessDriver::StepSeconds(float seconds) {
  // Rounds up to whole frames, with a small allowance so that rounding in the division does not
  // add one: 0.5 s at 1/60 s a frame is 30 frames, not 31.
  int frames = static_cast<int>(std::ceil(seconds / frameTime - 1e-4f));
  Step(std::max(frames, 0));
}

void HeadlessDriver::Drag(Vec2 from, Vec2 to, int moveFrames, int finger) {
  TouchDown(from, finger);
  Step();
  for (int i = 1; i <= moveFrames; ++i) {
    // Starting at 1 avoids repeating the touch-down point and ends exactly on `to`: four moves
    // land at 25, 50, 75 and 100 percent. With no moves the loop is skipped and the finger lifts
    // at `to`.
    float t = float(i) / float(moveFrames);
    TouchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, finger);
    Step();
  }
  TouchUp(to, finger);
  Step();
}

void HeadlessDriver::Tap(Vec2 screen, int finger) {
  TouchDown(screen, finger);
  Step();
  TouchUp(screen, finger);
  Step();
}

Vec2 HeadlessDriver::ToScreen(Vec3 p) const {
  Camera* cam = Camera::Main(world);
  // Without a main camera, screen and world coordinates are treated as the same, here and in
  // ToWorld.
  if (!cam) return p.xy();
  return cam->WorldToScreenPoint(p).xy();
}

Vec3 HeadlessDriver::ToWorld(Vec2 s) const {
  Camera* cam = Camera::Main(world);
  if (!cam) return {s.x, s.y, 0};
  Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
  // Puts the point on the z = 0 plane, whatever depth the camera returns.
  w.z = 0;
  return w;
}

SceneObject* HeadlessDriver::Find(const std::string& path) const { return world.FindByPath(path); }

std::string HeadlessDriver::Describe(const SceneObject& o) const { return DescribeObject(o); }

std::string DescribeObject(const SceneObject& o) {
  nlohmann::json j;
  j["name"] = o.name;
  j["path"] = o.Path();
  j["tag"] = o.tag;
  j["active"] = o.activeSelf();
  Vec3 p = o.position();
  j["position"] = {p.x, p.y, p.z};
  nlohmann::json comps = nlohmann::json::array();
  // Components keep the object's own order, so descriptions of the same object can be compared as
  // text.
  for (const auto& c : o.components()) comps.push_back(DescribeComponent(*c));
  j["components"] = comps;
  return j.dump(2);
}

}  // namespace ph
