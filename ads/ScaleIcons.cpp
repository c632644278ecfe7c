#include "ads/ScaleIcons.h"

#include "platform/camera/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(ScaleIcons, Behaviour)

void ScaleIcons::OnEnabled() {
  Camera* camera = Camera::Main(world());
  if (!camera) return;
  float s = 180 * camera->orthographicSize / kAuthoredScale;
  SceneObject& o = sceneObject();
  o.SetLocalScale({s, s, 1});
  // The bottom-left corner of what the camera shows (a letterboxed view starts inside the screen).
  float x, y, w, h;
  camera->ViewRect(x, y, w, h);
  float left = camera->ScreenToWorldPoint({x, y, 0}).x;
  Vec3 p = o.position();
  o.SetPosition({left, p.y, p.z});
}

}  // namespace ph
