#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "core/SoundManager.h"
#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/SpriteView.h"
#include "progress/GameManager.h"
#include "tests/support/TempAssets.h"

namespace ph::test {

// A small room built in code: a camera (orthographic size 5 on a 1280×720 screen), a background 20 units
// wide and 10 high (so maxHeightFromCenter is 5), the touch hub, the drag controller, camera panning, a
// sound manager and a floor whose line is y = -2. Sprites are tiny SVG files in a temporary assets folder.
class RoomFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // An SVG of w×h pixels (100 px per unit) with its pivot at the bottom centre.
  std::string Svg(const std::string& name, int w, int h, bool pivotBottom = true);
  // A real (silent) sound file sounds/NAME, so players reach the sound backend.
  SoundClipRef Sound(const std::string& name, float seconds = 0.3f);

  SceneObject* AddItem(const std::string& name, Vec3 pos, int order = 1, Vec2 size = {0.5f, 0.5f});
  // A trigger area with `points` child points spread along x at local y 0.
  PlacingObjectData* AddArea(const std::string& name, Vec3 pos, Vec2 size, int points, float spacing = 0.5f);
  void Accept(SceneObject* item, PlacingObjectData* area);

  Vec2 Screen(Vec3 world) const { return d.ToScreen(world); }
  // A whole drag with the finger: down on `from`, moves to `to`, up; then frames until the release ran.
  void DragItem(Vec3 from, Vec3 to, int moves = 6);
  void Release() { d.StepSeconds(0.1f); }

  TempAssets files;
  HeadlessDriver d{1.0f / 60.0f, 1280, 720};
  SceneObject* camera = nullptr;
  SceneObject* background = nullptr;
  SceneObject* floor = nullptr;
  ItemMover* mover = nullptr;
  SoundManager* sounds = nullptr;
};

}  // namespace ph::test
