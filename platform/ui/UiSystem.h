#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace ph {

class World;
class SceneObject;
class UiButton;

// Makes the interface of a world respond: hit tests, presses and clicks of UiButtons, the pressed look,
// and the input hooks "pointer over the interface" and "an element is selected". It works from
// world.afterInput, so clicks run their handlers at the start of a frame, before any behaviour.
// Elements hit are those with a UiRect and an enabled UiImage or UiText that catches touches, or a UiButton;
// the one drawn last (canvas sorting order, then hierarchy order) is on top.
class UiSystem {
 public:
  explicit UiSystem(World& world);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The top element under a screen point (pixels, origin bottom left), or null.
  SceneObject* HitTest(Vec2 screen) const;
  bool IsPointerOverUi() const;
  // The button last pressed, until a press lands elsewhere or it goes inactive.
  SceneObject* selected() const;

 private:
  void AfterInput();
  UiButton* ButtonAt(Vec2 screen) const;

  World& world_;
  int subscription_;
  Ref<UiButton> pressed_;
  Ref<SceneObject> selected_;
};

}  // namespace ph
