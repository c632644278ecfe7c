#include "platform/sdl/SdlAudio.h"

namespace ph {

std::unique_ptr<ph::SoundBackend> OpenSdlAudio() { return std::make_unique<NullSoundBackend>(); }

}  // namespace ph
