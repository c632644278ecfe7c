/*
 * Answers a tap on the lock with a click sound and PopUp, then switches off the camera's panning
 * and the room's interactive items; switching them back on is left to others.
 */
#include "progress/LockScript.h"

#include "core/CameraController.h"
#include "core/SoundManager.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "progress/AchievementStarScript.h"

namespace ph {

PH_DEFINE_COMPONENT(LockScript, Behaviour, PopUp)

void LockScript::OnPointerDown() {
  if (!enabled()) return;
  if (SoundManager::instance) SoundManager::instance->PlayEffect(SoundManager::instance->buttonClick);
  if (PopUp) PopUp->SetActive(true);
  // Each step has its own guard, so the pop-up shows even without a main camera.
  if (Camera* cam = Camera::Main(world()))
    if (auto* pan = cam->sceneObject().GetComponent<CameraController>()) pan->SetEnabled(false);
  if (AchievementStarScript* stars = AchievementStarScript::OnMainCamera(world())) stars->DisableInteractiveItems();
}

}  // namespace ph
