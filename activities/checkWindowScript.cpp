/*
 * Works out GameManager::windowOpened anew in each frame from the windows' active children, so
 * nobody has to report that a window opens or closes.
 */
#include "activities/checkWindowScript.h"

#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(checkWindowScript, Behaviour, windowDoor)

namespace {
SceneObject* ClosedLook(const Ref<SceneObject>& window) { return window ? window->GetChild(1) : nullptr; }
}  // namespace

void checkWindowScript::OnStarted() {
  if (windowDoor.size() < 2)
    LogError(sceneObject().Path() + ": checkWindowScript needs two windows in windowDoor, has " +
             std::to_string(windowDoor.size()));
  // This only logs: OnFrame skips such a window, so it counts as closed.
  for (size_t i = 0; i < windowDoor.size(); ++i)
    if (!ClosedLook(windowDoor[i]))
      LogError(sceneObject().Path() + ": windowDoor " + std::to_string(i) + " has no closed look (child 1)");
}

void checkWindowScript::OnFrame() {
  // With no windows at all the result is false.
  bool open = false;
  for (const Ref<SceneObject>& window : windowDoor)
    if (SceneObject* closed = ClosedLook(window)) open |= !closed->activeSelf();
  GameManager::windowOpened = open;
}

}  // namespace ph
