#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace ph {

class World;

// An orthographic camera looking down -z at the x-y plane. `orthographicSize` is half the view height in
// world units. The view fills the screen rectangle of its aspect, letterboxed and centred.
class Camera : public Component {
  PH_COMPONENT_TYPE(Camera)
 public:
  float orthographicSize = 5;
  float forcedAspect = 0;  // 0: the screen's aspect
  Color backgroundColor{0.55f, 0.75f, 0.9f, 1};
  bool isMain = true;

  float aspect() const;
  void SetAspect(float a) { forcedAspect = a; }
  float halfWidth() const { return orthographicSize * aspect(); }
  // Screen pixels (origin bottom left) to world; z is the camera's z plus the input z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The screen rectangle the view is drawn into: x, y, width, height in pixels.
  void ViewRect(float& x, float& y, float& w, float& h) const;
  // The same on a target of sw x sh pixels, with the target's aspect unless one is forced.
  void ViewRectIn(float sw, float sh, float& x, float& y, float& w, float& h) const;

  // The first enabled camera with isMain on an active object, in the order they were enabled; null without.
  static Camera* Main(const World& world);
  static Camera* main();  // of the current world

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace ph
