// Small behaviours for the runtime demo scene: they narrate what the runtime does.
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// Slides to `destination` when it starts, waits, then says where it ended up.
class DemoSlider : public Behaviour {
  PH_COMPONENT_TYPE(DemoSlider)
 public:
  Vec3 destination;
  float duration = 1;
  float pause = 0.5f;

  void OnStarted() override {
    Log(sceneObject().name + " starts sliding");
    MotionTween::Move(sceneObject(), destination, duration).OnComplete([this] {
      Log(sceneObject().name + " arrived");
      StartTask(Report());
    });
  }

 private:
  TimedTask Report() {
    co_await WaitSeconds(pause);
    Vec3 p = sceneObject().position();
    Log(sceneObject().name + " rests at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
  }
};

// Tells when something enters or leaves its shape.
class DemoSensor : public Behaviour {
  PH_COMPONENT_TYPE(DemoSensor)
 public:
  void OnTriggerBegin(HitShape& other) override { Log(other.sceneObject().name + " entered " + sceneObject().name); }
  void OnTriggerEnd(HitShape& other) override { Log(other.sceneObject().name + " left " + sceneObject().name); }
};

PH_DEFINE_COMPONENT(DemoSlider, Behaviour, PH_FIELD(DemoSlider, destination, Vec3(0, 0, 0)),
                    PH_FIELD(DemoSlider, duration, 1.0f), PH_FIELD(DemoSlider, pause, 0.5f))
PH_DEFINE_COMPONENT(DemoSensor, Behaviour)

}  // namespace ph
