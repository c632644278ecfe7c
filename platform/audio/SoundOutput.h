#pragma once

#include "platform/audio/SoundBackend.h"
#include "platform/scene/World.h"

namespace ph {

// Where the SoundPlayers of a world send their sound, one of its modules: SoundOutput::Of(world). Silent
// until a backend is given.
class SoundOutput : public WorldModule {
 public:
  explicit SoundOutput(World&) {}
  static SoundOutput& Of(World& world) { return world.Module<SoundOutput>(); }
  SoundBackend& backend() { return *backend_; }
  void Use(SoundBackend* backend) { backend_ = backend ? backend : &silent_; }  // not owned; null: silent

 private:
  NullSoundBackend silent_;
  SoundBackend* backend_ = &silent_;
};

}  // namespace ph
