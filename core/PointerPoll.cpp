/*
 * Polls the pointer as a world point and tests it against a shape's box; without a camera the
 * screen coordinates are passed on with z set to 0.
 */
#include "core/PointerPoll.h"

#include "platform/camera/Camera.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/World.h"

namespace ph {

Vec3 PointerWorldPoint(const World& world) {
  Vec3 screen = world.input.mousePosition();
  Camera* cam = Camera::Main(world);
  Vec3 p = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : screen;
  return {p.x, p.y, 0};
}

bool ShapeBoundsContain(const HitShape* shape, Vec3 p) {
  if (!shape || !shape->IsActiveAndEnabled()) return false;
  return shape->bounds().Contains2D(p.xy());
}

}  // namespace ph
