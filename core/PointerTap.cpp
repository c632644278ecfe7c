#include "core/PointerTap.h"

#include "platform/camera/Camera.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/World.h"

namespace ph {

Vec3 PointerInWorld(const World& world) {
  Vec3 p = world.input.mousePosition();
  if (Camera* cam = Camera::Main(world)) p = cam->ScreenToWorldPoint(p);
  return {p.x, p.y, 0};
}

bool TapHits(const SceneObject* o, Vec3 p) {
  if (!o || !o->activeInHierarchy()) return false;
  HitShape* shape = o->GetComponent<HitShape>();
  return shape && shape->IsActiveAndEnabled() && shape->bounds().Contains2D({p.x, p.y});
}

}  // namespace ph
