#pragma once

#include "platform/assets/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The fireplace's lighting area (a colliding HitShape and a Body2D; its child 0 marks where the lighter is
// held). When the object named "lighter" runs into it, the lighter leaves the player's hand, moves to the
// logs, lights the fire with its sounds and drops back; the fire burns for the rest of the visit and the log
// stays put. Runs in the runtime's collision callback; the rest follows in tween completions and a task.
class ChimeyFireHandler : public Behaviour {
  PH_COMPONENT_TYPE(ChimeyFireHandler)
 public:
  Ref<SceneObject> chimneyFire;
  Ref<SceneObject> logPlacingObject;
  SoundClipRef lighterSound;
  Ref<SoundPlayer> fireSound;

  void OnCollisionBegin(HitShape& other) override;

 private:
  // The log lying on the log point, if any.
  SceneObject* LogOnPoint() const;
  void Light(Ref<SceneObject> lighter);
  TimedTask Halt(Ref<SceneObject> lighter);
  bool lit_ = false;  // lighting has begun: once per visit, whoever enables the shape again
};

}  // namespace ph
