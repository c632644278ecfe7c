#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// What the toilet-paper roll (TissueRollScript) and the tissue box (tissueHandler) share: one sheet waits in
// the slot; the player pulls it out with the finger, the dispenser readies the next, and the sheet let go
// becomes an ordinary item that lands where it was released. A fixed number of sheets per visit. Polls the
// pointer itself in its frame step.
class SheetDispenser : public Behaviour {
  PH_COMPONENT_TYPE(SheetDispenser)
 public:
  std::vector<Ref<HitShape>> areasToCollideWith;
  int maximumTissuesToInstantiate = 0;
  bool stop = false;
  Vec3 location;
  Ref<SceneObject> tissuePrefab;
  Ref<SceneObject> parentObject;
  SoundClipRef tapSound;
  SoundClipRef tissueOutSound;
  bool hasAnimation = false;
  Ref<SceneObject> tmpTissue;
  Ref<SceneObject> tmp;
  int counter = 0;

  void OnTouchBegin();
  void OnTouchMoved();
  void OnTouchEnded();

  void OnStarted() override;
  void OnFrame() override;

 protected:
  // A copy of the template in the slot, named after it and numbered, left alone by the drag controller.
  void CreateSheet(bool first);
  // The dispenser's own way of presenting a new sheet.
  virtual void ReadySheet(SceneObject& sheet, bool first) = 0;
  // Around a pull: as it begins, after the next sheet is made, when the pulled one is let go.
  virtual void Pulling() {}
  virtual void Pulled() {}
  virtual void Released() {}
  // The dispenser's own AnimationPlayer: playing while a sheet comes out, or back at its first pose and off.
  void Animate(bool on);
};

}  // namespace ph
