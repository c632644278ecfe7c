#pragma once

#include "platform/scene/Behaviour.h"

namespace ph {

// Carries a scene's background music object ("BGMusic") across scene changes: when a scene with a MainScene is
// built, the music carried from an earlier scene is destroyed at once; when it starts, its own music is the one
// carried on. So exactly one music object plays, the newest scene's.
class MainScene : public Behaviour {
  PH_COMPONENT_TYPE(MainScene)
 public:
  static Ref<SceneObject> BgMusic;
  Ref<SceneObject> bgMusicInstance;

  void OnCreated() override;
  void OnStarted() override;
};

}  // namespace ph
