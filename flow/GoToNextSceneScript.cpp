/*
 * Runs a button press as a timed task: wait, cover the screen, save if the scene is a room, wait
 * for the cover, then hand the scene number to LoadingScene. The press flag is never cleared here,
 * so the task starts once for each instance.
 */
#include "flow/GoToNextSceneScript.h"

#include "flow/LoadingScene.h"
#include "flow/SceneFlow.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(GoToNextSceneScript, Behaviour, sceneNumber, showAdNext)
PH_DEFINE_METHODS(GoToNextSceneScript, PH_METHOD(GoToNextSceneScript, GoToNextScene))

void GoToNextSceneScript::OnStarted() {
  if (UiButton* button = sceneObject().GetComponent<UiButton>()) button->onClick.Add([this] { GoToNextScene(); }, this);
}

void GoToNextSceneScript::OnDestroyed() {
  if (UiButton* button = sceneObject().GetComponent<UiButton>()) button->onClick.RemoveAll(this);
}

void GoToNextSceneScript::GoToNextScene() {
  // A second press during the sequence would save and load a second time.
  if (pressed_) return;
  pressed_ = true;
  StartTask(NextScene());
}

TimedTask GoToNextSceneScript::NextScene() {
  co_await WaitSeconds(0.8);
  CoverScreen();
  std::string scene = world().activeSceneName();
  // Every scene but these two counts as a room, so a further menu scene would be saved as one
  // unless it is added to this test.
  if (scene != kMainMenuSceneName && scene != kSelectionSceneName) {
    GameManager::stateSaved = true;
    Log("State Saved");
    SaveRoomState();
  }
  co_await WaitRealSeconds(CoverSeconds());
  LoadingScene::LoadScene(sceneNumber);
}

}  // namespace ph
