/*
 * Turns a press and release on a room object into its list of calls, holding the camera through a
 * shared static flag in between.
 */
#include "flow/WorldButton.h"

#include "core/CameraController.h"
#include "core/PointerTap.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(WorldButton, Behaviour, onClickCalls)

void WorldButton::OnPointerDown() {
  pressed_ = true;
  CameraController::stop = true;
}

void WorldButton::OnPointerUp() {
  if (!pressed_) return;
  pressed_ = false;
  CameraController::stop = false;
  if (!TapHits(&sceneObject(), PointerInWorld(world()))) return;
  for (const auto& call : onClickCalls) call.Invoke();
}

void WorldButton::OnDisabled() {
  // Frees the camera when disabled in mid-press, but leaves a hold this button did not set.
  if (pressed_) CameraController::stop = false;
  pressed_ = false;
}

}  // namespace ph
