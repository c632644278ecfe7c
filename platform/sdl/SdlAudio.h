#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/SoundBackend.h"

struct Mix_Chunk;

namespace ph {

// Opens the default audio device through SDL_mixer. Without a device (or an audio driver) it logs one
// warning and returns a silent backend, so the game runs on. Call it and use the backend on the frame-loop
// thread. A World does not own its backend and its players stop their sounds as it goes: keep the backend
// until the World is gone (or has another), and drop it before SDL_Quit. One backend at a time.
std::unique_ptr<SoundBackend> OpenSdlAudio();

// The backend OpenSdlAudio returns when a device opened. Each clip file is decoded once, the first time it
// plays; a file that cannot be decoded stays silent with one warning.
class SdlSoundBackend : public SoundBackend {
 public:
  struct Device;
  explicit SdlSoundBackend(std::shared_ptr<Device> device);
  ~SdlSoundBackend() override;

  void Play(uint32_t voice, const SoundClip& clip, float volume, bool loop) override;
  void PlayOneShot(uint32_t voice, const SoundClip& clip, float volume) override;
  void SetVolume(uint32_t voice, float volume) override;
  void Stop(uint32_t voice) override;

  // Sounds of `voice` still playing: its clip and its one-shots.
  int PlayingCount(uint32_t voice) const;

  static constexpr int kChannels = 64;

 private:
  struct Channel {
    bool used = false;
    uint32_t voice = 0;
    bool oneShot = false;
    uint64_t order = 0;  // when it was taken
  };
  struct Decoded;
  Mix_Chunk* ChunkFor(const SoundClip& clip);
  int ClipChannelOf(uint32_t voice) const;
  int TakeFreeChannel();
  void Start(int channel, uint32_t voice, bool oneShot, Mix_Chunk* chunk, float volume, bool loop);

  std::shared_ptr<Device> device_;
  Channel channels_[kChannels];
  uint64_t taken_ = 0;
};

}  // namespace ph
