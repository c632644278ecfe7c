#pragma once

#include "platform/assets/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// A washbasin with a tap. A touch on the tap opens or closes it; while it is open the basin water rises in
// steps and, once full, overflows into a puddle on the floor that registers itself with the mop and springs
// back while the tap keeps running. Polls the pointer itself in its frame step; its steps are timed tasks.
// Nothing of it is saved.
class WashBasinScript : public Behaviour {
  PH_COMPONENT_TYPE(WashBasinScript)
 public:
  Ref<SceneObject> tap;
  Ref<SceneObject> basinWater;
  Ref<SceneObject> floorWater;
  Ref<SceneObject> floorWaterIndicator;
  SoundClipRef tapSound;
  Ref<SoundPlayer> tapWaterSound;
  Ref<ParticleEffect> overflowPS;
  Ref<SceneObject> mop;
  Vec3 location;
  bool isOpen = false;
  float basinLevel = 0;
  float floorLevel = 0;
  bool doOnce = false;
  bool justOnce = true;
  bool checkWater = false;

  // One touch at the pointer: toggles the tap when it is on the tap.
  void OnTouchBegin();

  void OnStarted() override;
  void OnFrame() override;

 private:
  TimedTask FillBasin();
  TimedTask ScaleFloorWater();
  TimedTask UnFillBasin();
  void PlayStream(bool on);
  // Lists the puddle's marker with the mop, once.
  void RegisterMarker();
};

}  // namespace ph
