/*
 * Moves an object round a closed list of waypoints and lets a tap reverse the order. The index i
 * names the waypoint being driven to, and changeDirection says which way it steps on arrival. A
 * tap is handled before the frame's movement, so the jeep already heads for its new target in that
 * frame.
 */
#include "effects/JeepScript.h"

#include <string>

#include "core/PointerPoll.h"
#include "core/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(JeepScript, Behaviour, trailPoint, carSpeed, stop, location, carPosition, i, changeDirection)

void JeepScript::OnStarted() {
  i = 0;
  stop = false;
  changeDirection = false;
  carPosition = sceneObject().position();
}

void JeepScript::ToggleFlip() {
  if (auto* view = sceneObject().GetComponent<SpriteView>()) view->flipX = !view->flipX;
}

void JeepScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTap();
  int count = static_cast<int>(trailPoint.size());
  if (count == 0) return;
  if (i < 0 || i >= count) i = 0;
  // Wraps at both ends: with 4 waypoints, 3 is followed by 0 going forward, and 0 by 3 in reverse.
  auto next = [&] { i = changeDirection ? (i - 1 < 0 ? count - 1 : i - 1) : (i + 1 >= count ? 0 : i + 1); };
  SceneObject* waypoint = trailPoint[static_cast<size_t>(i)].get();
  if (!waypoint) {
    next();
    return;
  }
  Vec3 target = waypoint->position();
  // The step starts from the stored carPosition, not the object's position, so a move made from
  // elsewhere is overwritten here.
  carPosition = Vec3::MoveTowards(carPosition, target, carSpeed * world().time.deltaTime);
  sceneObject().SetPosition(carPosition);
  if (Vec3::Approximately(sceneObject().position(), target)) {
    ToggleFlip();
    next();
  }
}

void JeepScript::OnTap() {
  location = PointerWorldPoint(world());
  if (stop || !ShapeBoundsContain(sceneObject().GetComponent<HitShape>(), location)) return;
  if (SoundManager::instance) SoundManager::instance->PlayEffect(SoundManager::instance->buttonClick);
  int count = static_cast<int>(trailPoint.size());
  if (changeDirection) {
    i += 1;
    Log(std::to_string(i));
    if (i > count - 1) i = 0;
    changeDirection = false;
  } else {
    // The target becomes the waypoint before the current one: heading for 2, the jeep turns back
    // to 1; heading for 0 of 4, it turns to 3.
    i -= 1;
    if (i < 0) i = count - 1;
    changeDirection = true;
  }
  if (i < 0) i = 0;  // no waypoints at all
  ToggleFlip();
}

}  // namespace ph
