#pragma once

#include <memory>
#include <string>

namespace ph {

// A sound asset. Its length is read from the file header where the format allows (0 = unknown).
struct SoundClip {
  std::string name;  // asset path below assets/, e.g. "sounds/click.wav"
  std::string file;
  float length = 0;
  bool missing = false;
  std::shared_ptr<void> data;  // decoded samples, owned by the audio device
};

using SoundClipRef = std::shared_ptr<const SoundClip>;

}  // namespace ph
