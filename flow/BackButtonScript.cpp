/*
 * Polls the back key each frame; the first press saves the room state before the next scene is
 * requested.
 */
#include "flow/BackButtonScript.h"

#include "flow/SceneFlow.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(BackButtonScript, Behaviour, goToSceneName, stop)

void BackButtonScript::OnFrame() {
  if (!world().input.GetBackKeyDown() || stop) return;
  stop = true;
  SaveRoomState();
  world().LoadSceneAsync(goToSceneName);
}

}  // namespace ph
