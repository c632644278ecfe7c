/*
 * Hands a static music reference over in two steps: creation destroys the carried object and
 * clears the reference, and the start stores this scene's own.
 */
#include "flow/MainScene.h"

#include "platform/scene/Fields.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(MainScene, Behaviour, bgMusicInstance)
PH_RUN_STATIC(Ref<SceneObject>, MainScene::BgMusic);

void MainScene::OnCreated() {
  if (SceneObject* carried = BgMusic.get()) world().DestroyImmediate(carried);
  BgMusic = nullptr;
}

void MainScene::OnStarted() {
  BgMusic = bgMusicInstance;
  world().DontDestroyOnLoad(bgMusicInstance.get());
}

}  // namespace ph
