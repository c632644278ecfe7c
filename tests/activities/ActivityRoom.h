#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/headless/HeadlessDriver.h"

namespace ph::test {

// A room to play the activities in, with the game's own assets: the skeleton every room has (camera, background,
// floor at y = -2, touch hub and drag controller, sound manager) and the prefab entries a test gives. Touches
// are given in world units.
class ActivityRoom : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the room from `entries` (scene objects, usually prefab includes) as the scene "Activity Room" and
  // runs its first frame. Visit() loads it again, as coming back to the room does.
  void Build(const nlohmann::json& entries, const std::string& background = "sprites/washroom/washroom_bg_h1.svg");
  void Visit();
  // The shipped room scene `name` instead, once its first visit has settled; Visit() then loads it again.
  void LoadRoom(const std::string& name);
  // The view as the player has panned it, centred on x (within the room's limits).
  void Look(float x);
  // Another scene, with nothing in it.
  void Leave();

  SceneObject* Find(const std::string& path) const;
  template <class T>
  T* Get(const std::string& path) const {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // One phase of the finger a frame, at world points.
  void Down(Vec3 at);
  void MoveTo(Vec3 at, int frames = 1);
  void Up(Vec3 at);
  // Down and up, and the frames the drag controller takes to finish with the touch.
  void Tap(Vec3 at);
  // Down on `grab`, then the finger moves so that the thing held goes from `from` to each of `through` in
  // turn, `frames` moves each; then it lifts. Frames follow until the release has run.
  void Drag(Vec3 grab, Vec3 from, const std::vector<Vec3>& through, int frames = 4);
  void Seconds(float s) { d.StepSeconds(s); }
  // Frames until `done` holds, at most `seconds` of them; false if it never did.
  bool Until(const std::function<bool()>& done, float seconds = 10);

  HeadlessDriver d;
  nlohmann::json scene_;
  std::string room_ = "Activity Room";
  std::string previousRoot_;
  Vec3 finger_;
};

}  // namespace ph::test
