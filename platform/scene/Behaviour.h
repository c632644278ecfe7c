#pragma once

#include <cstddef>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/TimedTask.h"

namespace ph {

// Base of game behaviours: a component that can run TimedTasks. Its header is kept small (no World, no
// field machinery): a behaviour's .cpp includes what it uses, World.h for world(), Fields.h for its table.
class Behaviour : public Component {
  PH_COMPONENT_TYPE(Behaviour)
 public:
  void StartTask(TimedTask task);
  void StopAllTasks();
  size_t RunningTaskCount() const;
};

}  // namespace ph
