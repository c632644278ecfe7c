/*
 * Sets up a room in the headless driver and plays a finger on it. A test calls Build or LoadRoom
 * first; both register the empty scene that Leave goes to, and Visit reloads the scene named in
 * room_. Down, MoveTo and Up send touch events and step the driver after each, keeping the last
 * world point in finger_, and Tap and Drag are made of them.
 */
#include "tests/activities/ActivityRoom.h"

#include <algorithm>

#include "core/CameraController.h"
#include "platform/assets/Assets.h"
#include "platform/core/Random.h"
#include "platform/scenefile/SceneLoader.h"
#include "progress/GameManager.h"

namespace ph::test {

using json = nlohmann::json;

namespace {
// Build writes the background picture by index, so Background must stay the second object with its
// SpriteView as first component. The ground's shape is 3 high and centred 1.5 below y = -2, so it
// spans y -5 to -2.
const char* kSkeleton = R"([
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}, {"type": "GameManager"}, {"type": "CameraController"}]},
  {"name": "Background", "components": [{"type": "SpriteView", "sprite": null, "sortingOrder": -30000}]},
  {"name": "Ground", "tag": "Ground", "position": [0, -2, 0],
   "components": [{"type": "HitShape", "size": [30, 3], "offset": [0, -1.5], "isTrigger": true}]},
  {"name": "MainScript", "components": [{"type": "MainScript", "bgTransform": "Background"},
                                        {"type": "ItemMover", "interactableLayer": ["InteractableObject"]}]},
  {"name": "SoundManager", "components": [
    {"type": "SoundManager", "effectSource": "SoundManager", "loopSource": "SoundManager#1",
     "buttonClick": "sounds/click.wav"}, {"type": "SoundPlayer"}, {"type": "SoundPlayer", "loop": true}]}
])";
}  // namespace

void ActivityRoom::SetUp() {
  // The asset root outlives a single test, so the old one is kept for TearDown to put back. The
  // fixed seed makes random choices repeat from run to run.
  previousRoot_ = Assets::Root();
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  Random::Seed(3);
}

void ActivityRoom::TearDown() { Assets::SetRoot(previousRoot_); }

void ActivityRoom::Build(const json& entries, const std::string& background) {
  json objects = json::parse(kSkeleton);
  objects[1]["components"][0]["sprite"] = background;
  for (const json& e : entries) objects.push_back(e);
  // The scene is kept in a member because the registered function reads it again at each load,
  // long after Build has returned.
  scene_ = {{"name", "Activity Room"}, {"objects", objects}};
  d.world.RegisterScene("Activity Room", [this](World& w) { EXPECT_TRUE(AddSceneJson(w, scene_, "activity room")); });
  d.world.RegisterScene("Elsewhere", [](World& w) { w.CreateObject("Nothing"); });
  ASSERT_TRUE(d.world.LoadSceneNow("Activity Room"));
  d.Step();
}

// Counts 60 frames to a second, so 0.5 s allows 30 steps. The condition is tested before each step
// and once after the last; if it holds already, no frame runs.
bool ActivityRoom::Until(const std::function<bool()>& done, float seconds) {
  for (int frame = 0; frame < int(seconds * 60); ++frame) {
    if (done()) return true;
    d.Step();
  }
  return done();
}

void ActivityRoom::LoadRoom(const std::string& name) {
  room_ = name;
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  d.world.RegisterScene("Elsewhere", [](World& w) { w.CreateObject("Nothing"); });
  // Everyone unlocked: no stars to collect and no star offer's video button wandering over the props tapped here.
  GameManager::allCharactersUnlocked = true;
  ASSERT_TRUE(d.LoadScene(name));
  d.StepSeconds(0.3f);  // the room's first visit settles its shelves' things
}

void ActivityRoom::Look(float x) {
  auto* camera = CameraController::instance.get();
  ASSERT_NE(camera, nullptr);
  x = std::clamp(x, camera->minimum_CameraX, camera->maximum_CameraX);
  Vec3 p = camera->sceneObject().position();
  camera->sceneObject().SetPosition({x, p.y, p.z});
}

void ActivityRoom::Visit() {
  d.world.LoadScene(room_);
  d.Step(2);
}

void ActivityRoom::Leave() {
  d.world.LoadScene("Elsewhere");
  d.Step(2);
}

// A wrong path fails the test but still returns null, so callers must check before using the
// result, as Get does.
SceneObject* ActivityRoom::Find(const std::string& path) const {
  SceneObject* o = d.world.FindByPath(path);
  EXPECT_NE(o, nullptr) << path;
  return o;
}

void ActivityRoom::Down(Vec3 at) {
  finger_ = at;
  d.TouchDown(d.ToScreen(at));
  d.Step();
}

// The moves are evenly spaced and end exactly on the target: from x 0 to 6 in 3 frames the finger
// visits 2, 4 and 6.
void ActivityRoom::MoveTo(Vec3 at, int frames) {
  Vec3 from = finger_;
  for (int i = 1; i <= frames; ++i) {
    d.TouchMove(d.ToScreen(Vec3::Lerp(from, at, float(i) / float(frames))));
    d.Step();
  }
  finger_ = at;
}

void ActivityRoom::Up(Vec3 at) {
  finger_ = at;
  d.TouchUp(d.ToScreen(at));
  d.Step();
}

void ActivityRoom::Tap(Vec3 at) {
  Down(at);
  Up(at);
  Seconds(0.1f);  // the drag controller's release of this touch has run
}

// Each target is measured from the original `from`, so the finger keeps its offset to the thing
// held. With `from` (1, 0), grab (1, 0.8) and a target of (2.5, -0.5), the finger goes to (2.5,
// 0.3).
void ActivityRoom::Drag(Vec3 grab, Vec3 from, const std::vector<Vec3>& through, int frames) {
  Down(grab);
  for (const Vec3& to : through) MoveTo(grab + (to - from), frames);
  Up(finger_);
  Seconds(0.1f);
}

}  // namespace ph::test
