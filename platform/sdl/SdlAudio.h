#pragma once

#include <memory>

#include "platform/audio/SoundBackend.h"

namespace ph {

// The sound device. Without one (no device, or the dummy driver) the backend is silent.
std::unique_ptr<ph::SoundBackend> OpenSdlAudio();

}  // namespace ph
