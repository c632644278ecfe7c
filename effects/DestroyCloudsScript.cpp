/*
 * Turns a trigger entry into the removal of a spawned object. The tag of the entering object picks
 * which spawner type to look up on the main camera's object; that spawner drops the object from
 * its list, and then the object is destroyed. Other tags are left alone.
 */
#include "effects/DestroyCloudsScript.h"

#include "effects/CloudAnimation.h"
#include "effects/CrowAnimation.h"
#include "effects/VehicleAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(DestroyCloudsScript, Behaviour)

void DestroyCloudsScript::OnTriggerBegin(HitShape& other) {
  Log("Destroyed");
  SceneObject& entering = other.sceneObject();
  Camera* cam = Camera::Main(world());
  SceneObject* holder = cam ? &cam->sceneObject() : nullptr;
  AmbientSpawner* spawner = nullptr;
  if (entering.tag == "vehicle")
    spawner = holder ? holder->GetComponent<VehicleAnimation>() : nullptr;
  else if (entering.tag == "cloud")
    spawner = holder ? holder->GetComponent<CloudAnimation>() : nullptr;
  else if (entering.tag == "crow")
    spawner = holder ? holder->GetComponent<CrowAnimation>() : nullptr;
  else
    return;
  // The one that entered leaves the list: clouds at other heights arrive in another order than they left.
  if (spawner) spawner->Forget(entering);
  // This runs even when no camera or spawner was found. Forget comes first because it needs the
  // object's address to find the list entry.
  world().Destroy(&entering);
}

}  // namespace ph
