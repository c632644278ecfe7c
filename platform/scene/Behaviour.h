#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/TimedTask.h"

namespace ph {

// Base of game behaviours: a component that can run TimedTasks.
class Behaviour : public Component {
  PH_COMPONENT_TYPE(Behaviour)
 public:
  void StartTask(TimedTask task) { world().tasks.Start(this, std::move(task)); }
  void StopAllTasks() { world().tasks.StopAll(this); }
  size_t RunningTaskCount() const { return world().tasks.CountFor(this); }
};

}  // namespace ph
