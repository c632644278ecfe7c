#pragma once

#include <string>

#include "platform/ads/LocalAdsService.h"
#include "platform/audio/SoundBackend.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/render/DrawList.h"
#include "platform/scene/World.h"
#include "platform/services/FrameServices.h"
#include "platform/ui/UiSystem.h"

namespace ph {

// Runs a world without a window for tests and tools: a fixed frame time, scripted touches, mouse and keys
// at screen coordinates (pixels, origin bottom left), the interface layer and pointer routing, captured log
// lines, recorded sound calls, and the outside services pumped each frame: web requests go to a recording
// client that answers only what the test answers (UseHttp puts a real one in), ads to the local service. The
// network counts as reachable until a test says otherwise (Application::SetNetworkReachable). Saved data goes
// to a fresh folder of the driver's own unless DataFolder has an override (tests/support/TempDataFolder).
// Starting a driver starts a new run: run-wide state (RunState) goes back to its start values before the
// driver's world is built. One game world runs at a time.
class HeadlessDriver {
  // Also gives the run a data folder of its own (empty, removed at the end) unless one was chosen, so no
  // run reads what another left behind.
  struct NewRun {
    NewRun();
    ~NewRun();
    NewRun(const NewRun&) = delete;
    NewRun& operator=(const NewRun&) = delete;
    std::string ownDataFolder;
  } newRun_;  // first of all, gone last

 public:
  explicit HeadlessDriver(float frameTime = 1.0f / 60.0f, int screenWidth = 1280, int screenHeight = 720);
  ~HeadlessDriver();

  // Declared first so they outlive the world, whose teardown may still log and stop sounds.
  LogCapture log;
  RecordingSoundBackend sound;
  World world;
  UiSystem ui;
  RecordingHttpClient http;
  LocalAdsService ads{world};
  FrameServices services{world, http, ads};
  float frameTime;
  // When set, each frame is also collected for drawing as the front end does it (the overlay pass runs);
  // `frame` holds the last one. Nothing is drawn.
  bool collectFrames = false;
  DrawList frame;

  // Scenes by name come from assets/scenes unless another folder is given.
  void SetScenesFolder(const std::string& folder);

  void UseHttp(HttpClient& client) { services.SetHttp(client); }  // not owned
  void UseAds(AdsService& service) { services.SetAds(service); }  // not owned

  bool LoadScene(const std::string& name) { return world.LoadSceneNow(name); }
  bool LoadSceneFile(const std::string& path);
  void Build(const SceneBuilder& builder);

  void Step(int frames = 1);
  void StepSeconds(float seconds);  // whole frames covering at least `seconds`

  void TouchDown(Vec2 screen, int finger = 0) { world.input.TouchDown(finger, screen); }
  void TouchMove(Vec2 screen, int finger = 0) { world.input.TouchMove(finger, screen); }
  void TouchUp(Vec2 screen, int finger = 0) { world.input.TouchUp(finger, screen); }
  void TouchCancel(int finger = 0) { world.input.TouchCancel(finger); }
  void MouseDown(Vec2 screen) { world.input.MouseDown(screen); }
  void MouseMove(Vec2 screen) { world.input.MouseMove(screen); }
  void MouseUp(Vec2 screen) { world.input.MouseUp(screen); }
  void BackKey(bool down) { world.input.BackKey(down); }

  // A whole touch: down, `moveFrames` moves along the way, up; one phase per frame.
  void Drag(Vec2 from, Vec2 to, int moveFrames = 10, int finger = 0);
  void Tap(Vec2 screen, int finger = 0);

  Vec2 ToScreen(Vec3 world) const;
  Vec3 ToWorld(Vec2 screen) const;
  SceneObject* Find(const std::string& path) const;
  std::string Describe(const SceneObject& o) const;
};

// All fields of all components of an object, as JSON text (for inspection and test failure messages).
std::string DescribeObject(const SceneObject& o);

}  // namespace ph
