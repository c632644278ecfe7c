/*
 * Turns a mouse press into OnPointerDown for the frontmost object under it, and the release into
 * OnPointerUp for that same object, which pressed_ remembers in between.
 */
#include "platform/pointer/PointerRouter.h"

#include <algorithm>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/physics/HitShape.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteView.h"

namespace ph {

namespace {
// A hook may destroy the object or change its components, so the reference and the size are tested
// on each pass.
void Deliver(SceneObject& o, void (Component::*hook)()) {
  Ref<SceneObject> keep(&o);
  for (size_t i = 0; keep && i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (c->IsActiveAndEnabled()) (c->*hook)();
  }
}
}  // namespace

void PointerRouter::RunPhase() {
  const Input& input = world_.input;
  Camera* cam = Camera::Main(world_);
  if (input.GetMouseButtonDown() && cam && !input.IsPointerOverUi()) {
    Vec3 p = cam->ScreenToWorldPoint(input.mousePosition());
    auto shapes = Physics2D::Of(world_).OverlapPointAll(p.xy(), PhysicsLayers::kAll);
    // The shape drawn in front wins: highest sorting order of a sprite on its object.
    SceneObject* best = nullptr;
    int bestOrder = 0;
    for (HitShape* s : shapes) {
      SceneObject& o = s->sceneObject();
      int order = std::numeric_limits<int>::min();
      for (SpriteView* v : o.GetComponents<SpriteView>()) order = std::max(order, v->sortingOrder);
      // An equal order does not replace the earlier shape, and an object without sprites ranks
      // lowest.
      if (!best || order > bestOrder) {
        best = &o;
        bestOrder = order;
      }
    }
    // A press that hits no shape clears it too.
    pressed_ = best;
    if (best) Deliver(*best, &Component::OnPointerDown);
  }
  if (input.GetMouseButtonUp()) {
    SceneObject* o = pressed_.get();
    pressed_ = nullptr;
    if (o) Deliver(*o, &Component::OnPointerUp);
  }
}

}  // namespace ph
