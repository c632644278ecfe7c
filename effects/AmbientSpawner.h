#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// What the cloud, crow and vehicle spawners share: one copy of a random template at a time, at a random
// height, every random pause; every live copy glides towards the box, where the sink removes it.
// The subclasses hold the fields (named their own way) and say where a copy heads and what it does after a move.
class AmbientSpawner : public Behaviour {
  PH_COMPONENT_TYPE(AmbientSpawner)
 public:
  // Copies alive at once, per spawner; past it, a due spawn is skipped.
  static constexpr size_t kMostAlive = 32;

  // The sink took `mover`: it leaves the live list (wherever it stands in it).
  void Forget(const SceneObject& mover);

  void OnStarted() override;
  void OnFrame() override;

 protected:
  struct Settings {
    float maxDelay, minDelay, maxY, minY, speed;
    SceneObject* box;
  };
  virtual std::vector<Ref<SceneObject>>& Live() = 0;
  virtual const std::vector<Ref<SceneObject>>& Templates() const = 0;
  virtual bool& SpawnFlag() = 0;
  virtual Settings settings() const = 0;
  virtual Vec3 TargetOf(const SceneObject& mover, Vec3 boxAt) const = 0;
  virtual void AfterMove(SceneObject& /*mover*/) {}

 private:
  void Spawn(const Settings& s);
  TimedTask WaitForNext(float seconds);
  bool warned_ = false;
  bool warnedNoSink_ = false;
};

}  // namespace ph
