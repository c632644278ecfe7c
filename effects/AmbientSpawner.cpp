/*
 * Runs a spawn cycle and moves the copies it made, while subclasses supply the list, templates,
 * flag and target. The flag drives the cycle: the start raises it, OnFrame lowers it and calls
 * Spawn, and Spawn starts a timed wait that raises it again. Moving comes after spawning, so a new
 * copy takes its first step in the frame it appears.
 */
#include "effects/AmbientSpawner.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_ABSTRACT_COMPONENT(AmbientSpawner, Behaviour)

void AmbientSpawner::OnStarted() { SpawnFlag() = true; }

void AmbientSpawner::Forget(const SceneObject& mover) {
  auto& live = Live();
  // Matched by address, so a copy that is not on the list changes nothing.
  auto it = std::find_if(live.begin(), live.end(), [&](const Ref<SceneObject>& o) { return o.get() == &mover; });
  if (it != live.end()) live.erase(it);
}

TimedTask AmbientSpawner::WaitForNext(float seconds) {
  co_await WaitSeconds(seconds);
  SpawnFlag() = true;
}

void AmbientSpawner::Spawn(const Settings& s) {
  const auto& templates = Templates();
  if (templates.empty() || !s.box) {
    // Nothing to copy, or nowhere to go: the copies would never be taken away.
    if (!warned_)
      LogError(sceneObject().Path() + ": " + Type().name +
               (templates.empty() ? " has no templates to copy" : " has no box to send its copies to"));
    warned_ = true;
    // No wait is started on this path, so the flag stays down and warned_ keeps the error to one
    // entry.
    return;
  }
  auto& live = Live();
  int index = Random::Range(0, static_cast<int>(templates.size()));
  float y = Random::Range(s.minY, s.maxY);
  const SceneObject* original = templates[static_cast<size_t>(index)].get();
  // With 32 copies alive or an empty template slot only the copy is skipped; the next wait still
  // starts below.
  if (original && live.size() < kMostAlive)
    live.push_back(world().Instantiate(*original, {original->position().x, y, 0}, Quat::Identity()));
  StartTask(WaitForNext(Random::Range(s.minDelay, s.maxDelay)));
}

void AmbientSpawner::OnFrame() {
  Settings s = settings();
  bool& flag = SpawnFlag();
  if (flag) {
    flag = false;
    Spawn(s);
  }
  if (!s.box) return;
  Vec3 box = s.box->position();
  float step = s.speed * world().time.deltaTime;
  auto& live = Live();
  // i advances only past an entry that stays. Erasing entry 2 moves the old entry 3 into its
  // place, so index 2 has to be looked at again.
  for (size_t i = 0; i < live.size();) {
    SceneObject* o = live[i].get();
    Vec3 target = o ? TargetOf(*o, box) : Vec3{};
    if (o && o->position() == target) {
      // It arrived a frame ago and no sink took it: without this the copies would gather there for good.
      if (!warnedNoSink_)
        LogWarning(sceneObject().Path() + ": " + o->name + " reached the box and no sink took it; removed");
      warnedNoSink_ = true;
      world().Destroy(o);
      o = nullptr;
    }
    if (!o) {
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    o->SetPosition(Vec3::MoveTowards(o->position(), target, step));
    AfterMove(*o);
    ++i;
  }
}

}  // namespace ph
