#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A curtain in front of windows and shelves, swapped at once between its closed look and its open pieces by a
// tap. While it is closed the windows behind it (their DoorScripts) and the placement areas behind it, with
// what lies on them, cannot be used. It polls the pointer itself and acts on the frame the pointer goes down;
// every visit it starts closed.
class CurtainScript : public Behaviour {
  PH_COMPONENT_TYPE(CurtainScript)
 public:
  Ref<SceneObject> curtain;
  std::vector<Ref<SceneObject>> curtains;
  std::vector<Ref<SceneObject>> objects;
  std::vector<Ref<SceneObject>> placingObject;
  SoundClipRef curtainSound;
  Vec3 location;
  bool isOpen = false;

  void OnTouchBegin();

  void OnStarted() override;
  void OnFrame() override;

 private:
  void SetBehindUsable(bool usable);
};

}  // namespace ph
