/*
 * Turns one click into a one-way sequence: the press is latched, the sound, save and splash run at
 * once, and the load is left to a waiting task. The click listener is registered with this object
 * as its owner, which is how destruction finds and removes it.
 */
#include "flow/GoToNextSceneDirect.h"

#include "core/SoundManager.h"
#include "flow/SceneFlow.h"
#include "flow/SplashController.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"

namespace ph {

PH_DEFINE_COMPONENT(GoToNextSceneDirect, Behaviour, arrayOfButtonsToHide, nextSceneName, showAdNext, isUseSaving, stop)
PH_DEFINE_METHODS(GoToNextSceneDirect, PH_METHOD(GoToNextSceneDirect, GoToNextScene))

void GoToNextSceneDirect::OnStarted() {
  if (UiButton* button = sceneObject().GetComponent<UiButton>()) button->onClick.Add([this] { GoToNextScene(); }, this);
}

void GoToNextSceneDirect::OnDestroyed() {
  if (UiButton* button = sceneObject().GetComponent<UiButton>()) button->onClick.RemoveAll(this);
}

void GoToNextSceneDirect::GoToNextScene() {
  if (stop) return;
  stop = true;
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayEffect(sounds->buttonClick);
  // Saving belongs to the press, ahead of the wait, so it is requested while the room is still
  // loaded.
  if (isUseSaving) SaveRoomState();
  for (const auto& b : arrayOfButtonsToHide)
    if (b) b->SetActive(false);
  if (SplashController* splash = SplashController::instance.get()) splash->CloseSplash();
  StartTask(goToNext());
}

TimedTask GoToNextSceneDirect::goToNext() {
  co_await WaitSeconds(2);
  world().LoadSceneAsync(nextSceneName);
}

}  // namespace ph
