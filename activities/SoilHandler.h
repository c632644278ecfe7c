#pragma once

#include "platform/assets/SoundClip.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// One soil patch of the garden. A seed bag (tag "seedBag") that touches a bare patch is taken from the
// finger, flies over, tips its seed onto the patch and goes back to the potting table; the water bucket (tag
// "waterBucket") on a seeded patch flies over, pours and goes back, and the plant starts to grow, a fixed
// step per frame, through its looks until its vegetables ripen and can be picked. One plant per visit.
// It acts on contacts (after the physics step) and in its frame step.
class SoilHandler : public Behaviour {
  PH_COMPONENT_TYPE(SoilHandler)
 public:
  Ref<SceneObject> plant;
  Ref<SceneObject> barImage;
  float diffAmount = 0;
  float maxAmount = 0;
  SoundClipRef waterShowerSound;
  bool soilOccupied = false;
  bool cultivatingSoil = false;
  bool plantGrown = false;
  Ref<SceneObject> seed;
  bool doOnce = false;
  bool doOnce1 = false;
  bool doOnce2 = false;
  bool doOnce3 = false;
  float fillAmount = 0;

  void OnStarted() override;
  void OnFrame() override;
  void OnCollisionBegin(HitShape& other) override;
  void OnTriggerBegin(HitShape& other) override { OnCollisionBegin(other); }

 private:
  void Plant(SceneObject& bag);
  void Water(SceneObject& bucket);
  TimedTask PutSeed(Ref<SceneObject> bag);
  TimedTask PourWater(Ref<SceneObject> bucket);
  void BagBack(SceneObject& bag);
  void BucketBack(SceneObject& bucket);
  void Grow();
  void Ripen();
  void SetBar(float fraction);
  void SetCatcher(bool on);
  bool busy_ = false;  // a bag or the bucket is on its way here
};

}  // namespace ph
