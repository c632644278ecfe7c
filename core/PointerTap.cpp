/*
 * Converts between screen, world and interface positions through the main camera and tests taps
 * against shape boxes. InterfaceToWorld and PutInterfaceAt are opposite directions of the same
 * path, both going through screen coordinates.
 */
#include "core/PointerTap.h"

#include "platform/camera/Camera.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"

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

Vec3 InterfaceToWorld(const SceneObject& element) {
  auto* rect = element.GetComponent<UiRect>();
  Camera* cam = Camera::Main(element.world());
  if (!rect || !cam) return element.position();
  Vec2 c = rect->ScreenCenter();
  Vec3 p = cam->ScreenToWorldPoint({c.x, c.y, 0});
  return {p.x, p.y, 0};
}

void PutInterfaceAt(SceneObject& element, Vec3 worldPoint) {
  auto* rect = element.GetComponent<UiRect>();
  Camera* cam = Camera::Main(element.world());
  // Without a UiRect or a camera the element stays where it is, so a caller cannot tell from the
  // call whether it moved.
  if (!rect || !cam) return;
  Vec3 s = cam->WorldToScreenPoint(worldPoint);
  element.SetLocalPosition(rect->LocalPositionFor({s.x, s.y}));
}

}  // namespace ph
