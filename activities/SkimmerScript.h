#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/scene/Behaviour.h"

namespace ph {

class Interactable;

// The net head of the pond skimmer (a child of the skimmer item the player drags). Touching something it
// may catch scoops it into the net; a butterfly escapes again after 5 s, rubbish is carried to the object
// named "Bucket", where the net tips it in for good. It acts on contacts, after the physics step.
class SkimmerScript : public Behaviour {
  PH_COMPONENT_TYPE(SkimmerScript)
 public:
  Ref<SceneObject> skimmerBack;
  std::vector<Ref<SceneObject>> itemToCatch;
  Ref<SceneObject> trash;
  Ref<SceneObject> point;
  SoundClipRef trashSound;
  Ref<SceneObject> item;

  void OnCollisionBegin(HitShape& other) override;
  void OnTriggerBegin(HitShape& other) override { OnCollisionBegin(other); }

 private:
  void Catch(SceneObject& caught);
  void Empty(SceneObject& bucket);
  TimedTask ReleaseButterFly(Ref<SceneObject> butterfly);
  SceneObject* skimmer() const { return sceneObject().parent(); }
  Interactable* skimmerItem() const;
  void SetSkimmerDraggable(bool on);
};

}  // namespace ph
