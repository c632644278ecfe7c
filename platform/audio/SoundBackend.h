#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/SoundClip.h"

namespace ph {

// Where SoundPlayers send their sound; called on the frame-loop thread only. `voice` identifies a player:
// Play replaces what the voice plays, one-shots of a voice overlap each other and its clip, Stop silences
// the voice and its one-shots, SetVolume changes the volume of its clip. Volumes run from 0 to 1.
class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual void Play(uint32_t voice, const SoundClip& clip, float volume, bool loop) = 0;
  virtual void PlayOneShot(uint32_t voice, const SoundClip& clip, float volume) = 0;
  virtual void SetVolume(uint32_t voice, float volume) = 0;
  virtual void Stop(uint32_t voice) = 0;
};

class NullSoundBackend : public SoundBackend {
 public:
  void Play(uint32_t, const SoundClip&, float, bool) override {}
  void PlayOneShot(uint32_t, const SoundClip&, float) override {}
  void SetVolume(uint32_t, float) override {}
  void Stop(uint32_t) override {}
};

// Keeps every call, for tests.
class RecordingSoundBackend : public SoundBackend {
 public:
  struct Call {
    std::string op;  // "play", "oneshot", "volume", "stop"
    uint32_t voice;
    std::string clip;
    float volume;
    bool loop;
  };
  void Play(uint32_t voice, const SoundClip& clip, float volume, bool loop) override {
    calls.push_back({"play", voice, clip.name, volume, loop});
  }
  void PlayOneShot(uint32_t voice, const SoundClip& clip, float volume) override {
    calls.push_back({"oneshot", voice, clip.name, volume, false});
  }
  void SetVolume(uint32_t voice, float volume) override { calls.push_back({"volume", voice, "", volume, false}); }
  void Stop(uint32_t voice) override { calls.push_back({"stop", voice, "", 0, false}); }

  int Count(const std::string& op, const std::string& clip = "") const {
    int n = 0;
    for (const auto& c : calls)
      if (c.op == op && (clip.empty() || c.clip == clip)) ++n;
    return n;
  }
  std::vector<Call> calls;
};

}  // namespace ph
