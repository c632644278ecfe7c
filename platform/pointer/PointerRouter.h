#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace ph {

// Routes the primary pointer to scene objects, one module of a world: PointerRouter::Of(world) installs it.
// When the pointer goes down outside the interface, OnPointerDown goes to the enabled components of the
// object whose shape is under it (the one with the highest sprite sorting order when several are); when it
// is released, OnPointerUp goes to that same object. Runs in the pointer phase, after OnStarted and before
// OnFrame.
class PointerRouter : public WorldModule {
 public:
  explicit PointerRouter(World& world) : world_(world) {}
  static PointerRouter& Of(World& world) { return world.Module<PointerRouter>(); }

  Phase phase() const override { return Phase::Pointer; }
  void RunPhase() override;

 private:
  World& world_;
  Ref<SceneObject> pressed_;
};

}  // namespace ph
