/*
 * Passes task calls on to the world's tasks, giving this behaviour as the key they are started,
 * stopped and counted under.
 */
#include "platform/scene/Behaviour.h"

#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_ABSTRACT_COMPONENT(Behaviour, Component)

void Behaviour::StartTask(TimedTask task) { world().tasks.Start(this, std::move(task)); }
void Behaviour::StopAllTasks() { world().tasks.StopAll(this); }
size_t Behaviour::RunningTaskCount() const { return world().tasks.CountFor(this); }

}  // namespace ph
