#pragma once

#include <memory>
#include <string>

namespace ph {

// A sound asset. Its length is read from the file header (WAV, OGG); 0 means unknown.
struct SoundClip {
  std::string name;  // asset path below assets/, e.g. "sounds/click.wav"
  std::string file;
  float length = 0;
  bool missing = false;  // no file, or an unreadable one: it stays silent
  // Decoded samples, filled by the audio device the first time the clip plays and read only by it.
  mutable std::shared_ptr<void> data;
};

using SoundClipRef = std::shared_ptr<const SoundClip>;

}  // namespace ph
