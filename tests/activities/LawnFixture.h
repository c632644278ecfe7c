#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"

namespace ph::test {

// The lawn as the game ships it, played with real touches through the headless driver.
class LawnFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("7. Lawn Scene"));
    d.Step(2);
  }
  void TearDown() override { Assets::SetRoot("assets"); }

  SceneObject* Find(const std::string& path) const { return d.world.FindByPath(path); }
  // A finger from `from` to `to` in world units, one move a frame, then up.
  void Drag(Vec3 from, Vec3 to, int moves = 12) { d.Drag(d.ToScreen(from), d.ToScreen(to), moves); }
  void Tap(Vec3 at) { d.Tap(d.ToScreen(at)); }
  // Slides the view by dragging the empty sky until the camera stands at `x` (or its limit).
  void PanTo(float x) {
    Camera* cam = Camera::Main(d.world);
    float dx = cam->sceneObject().position().x - x;
    Vec3 from{cam->sceneObject().position().x, 4.2f, 0};
    Drag(from, from + Vec3{dx, 0, 0}, 10);
    d.StepSeconds(0.1f);  // the drag controller takes new touches once the last one is over
  }

  HeadlessDriver d;
};

}  // namespace ph::test
