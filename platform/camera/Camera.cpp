/*
 * Maps between screen pixels and world units for an orthographic view. ViewRectIn fits the view's
 * aspect into a target; both point conversions take a position as a 0..1 fraction of that
 * rectangle and scale it to the half extents around the camera. Enabling and disabling keep the
 * world's camera list current, which Main searches.
 */
#include "platform/camera/Camera.h"

#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(Camera, Component, orthographicSize, forcedAspect, backgroundColor, isMain)

float Camera::aspect() const {
  if (forcedAspect > 0) return forcedAspect;
  const auto& s = world().screen;
  return s.height > 0 ? float(s.width) / float(s.height) : 16.0f / 9.0f;
}

void Camera::ViewRect(float& x, float& y, float& w, float& h) const {
  const auto& s = world().screen;
  ViewRectIn(float(s.width), float(s.height), x, y, w, h);
}

void Camera::ViewRectIn(float sw, float sh, float& x, float& y, float& w, float& h) const {
  // Uses the target's own shape instead of aspect(), which reads the world's screen.
  float a = forcedAspect > 0 ? forcedAspect : (sh > 0 ? sw / sh : 16.0f / 9.0f);
  if (sh <= 0 || sw <= 0) {
    x = y = 0;
    w = sw;
    h = sh;
    return;
  }
  // A target wider than the view gets bars at the sides: 1000 x 500 with aspect 1 gives w = h =
  // 500 and x = 250.
  if (sw / sh > a) {
    h = sh;
    w = sh * a;
  } else {
    w = sw;
    h = sw / a;
  }
  x = (sw - w) * 0.5f;
  y = (sh - h) * 0.5f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float x, y, w, h;
  ViewRect(x, y, w, h);
  Vec3 c = sceneObject().position();
  float hw = halfWidth(), hh = orthographicSize;
  // Points in the bars give fractions outside 0..1 and land beyond the view's edges; an empty
  // rectangle yields the centre.
  float u = w > 0 ? (screen.x - x) / w : 0.5f;
  float v = h > 0 ? (screen.y - y) / h : 0.5f;
  return {c.x + (u * 2 - 1) * hw, c.y + (v * 2 - 1) * hh, c.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
  float x, y, w, h;
  ViewRect(x, y, w, h);
  Vec3 c = sceneObject().position();
  float hw = halfWidth(), hh = orthographicSize;
  float u = hw > 0 ? ((p.x - c.x) / hw + 1) * 0.5f : 0.5f;
  float v = hh > 0 ? ((p.y - c.y) / hh + 1) * 0.5f : 0.5f;
  return {x + u * w, y + v * h, p.z - c.z};
}

void Camera::OnEnabled() { world().AddCamera(this); }
void Camera::OnDisabled() { world().RemoveCamera(this); }

Camera* Camera::Main(const World& world) {
  for (Camera* c : world.cameras())
    if (c->isMain) return c;
  return nullptr;
}

Camera* Camera::main() {
  World* w = World::current();
  return w ? Main(*w) : nullptr;
}

}  // namespace ph
