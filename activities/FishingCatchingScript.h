#pragma once

#include <vector>

#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The fishing rod by the pond. A tap on it casts the line (the rod swings back and forward, its reel turns)
// and a second later a random fish hangs on the hook, to be dragged off into the fish area; a tap while the
// line is out reels it in. It polls the pointer itself; its child 0 is the reel.
class FishingCatchingScript : public Behaviour {
  PH_COMPONENT_TYPE(FishingCatchingScript)
 public:
  std::vector<Ref<SceneObject>> fishPrefab;
  std::vector<Ref<HitShape>> areasToCollideWith;
  Ref<SceneObject> hook;
  bool stop = false;
  Vec3 location;
  bool animOn = false;
  bool fishOnHook = false;

  void OnTouchBegin();

  void OnStarted() override;
  void OnFrame() override;

 private:
  TimedTask InstantiateFish();
  void ReelIn();
  void Cast();
  SceneObject* reel() const { return sceneObject().GetChild(0); }
};

}  // namespace ph
