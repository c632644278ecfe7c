#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace ph {

// The opened device: SDL's audio subsystem and the mixer, closed in reverse order.
struct SdlSoundBackend::Device {
  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  ~Device() {
    if (mixerOpen) {
      Mix_HaltChannel(-1);
      Mix_CloseAudio();
    }
    if (decodersLoaded) Mix_Quit();
    if (subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool subsystemUp = false;
  bool decodersLoaded = false;
  bool mixerOpen = false;
};

namespace {
struct ChunkDeleter {
  // Safe after the device closed: the mixer then has no channels left to halt.
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// ALSA writes its own lines to stderr when it finds no sound card; our one warning says the same, so its
// lines become debug lines (shown with --verbose).
void AlsaLineToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string where = std::string(file ? file : "?") + ":" + std::to_string(line) + " " + (function ? function : "");
  LogDebug("ALSA: " + std::string(text) + (err ? std::string(" (") + std::to_string(err) + ")" : "") + " [" + where +
           "]");
}

// Only when SDL's audio driver loaded ALSA: it is never loaded for this alone.
void RouteAlsaLines() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&AlsaLineToLog);
  dlclose(alsa);
}
}  // namespace

// What a clip's data slot holds: its samples in the format of the device that decoded them.
struct SdlSoundBackend::Decoded {
  std::weak_ptr<Device> device;
  ChunkPtr chunk;  // null when the file could not be decoded
};

std::unique_ptr<SoundBackend> OpenSdlAudio() {
  auto device = std::make_shared<SdlSoundBackend::Device>();
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
  } else {
    device->subsystemUp = true;
    RouteAlsaLines();
    // Decoders beyond WAV load on demand; OGG is the only other format the game uses.
    device->decodersLoaded = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    if (!device->decodersLoaded)
      LogWarning(std::string("No OGG decoder (") + Mix_GetError() + "); OGG sounds stay silent");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
      error = Mix_GetError();
    else
      device->mixerOpen = true;
  }
  if (!device->mixerOpen) {
    LogWarning("No audio device (" + error + "); the game runs silently");
    return std::make_unique<NullSoundBackend>();
  }
  Mix_AllocateChannels(SdlSoundBackend::kChannels);
  return std::make_unique<SdlSoundBackend>(std::move(device));
}

SdlSoundBackend::SdlSoundBackend(std::shared_ptr<Device> device) : device_(std::move(device)) {}

SdlSoundBackend::~SdlSoundBackend() = default;

Mix_Chunk* SdlSoundBackend::ChunkFor(const SoundClip& clip) {
  if (clip.missing) return nullptr;
  auto decoded = std::static_pointer_cast<Decoded>(clip.data);
  if (!decoded || decoded->device.lock() != device_) {
    decoded = std::make_shared<Decoded>();
    decoded->device = device_;
    decoded->chunk.reset(Mix_LoadWAV(clip.file.c_str()));
    if (!decoded->chunk)
      LogWarning("Sound " + clip.file + " cannot be decoded (" + Mix_GetError() + "); it stays silent");
    clip.data = decoded;
  }
  return decoded->chunk.get();
}

int SdlSoundBackend::ClipChannelOf(uint32_t voice) const {
  for (int i = 0; i < kChannels; ++i)
    if (channels_[i].used && channels_[i].voice == voice && !channels_[i].oneShot) return i;
  return -1;
}

int SdlSoundBackend::TakeFreeChannel() {
  int oldestOneShot = -1, oldest = 0;
  for (int i = 0; i < kChannels; ++i) {
    if (!Mix_Playing(i)) return i;
    const Channel& c = channels_[i];
    if (c.oneShot && (oldestOneShot < 0 || c.order < channels_[oldestOneShot].order)) oldestOneShot = i;
    if (c.order < channels_[oldest].order) oldest = i;
  }
  // All busy: a one-shot gives way before any player's clip does.
  int victim = oldestOneShot >= 0 ? oldestOneShot : oldest;
  Mix_HaltChannel(victim);
  return victim;
}

void SdlSoundBackend::Start(int channel, uint32_t voice, bool oneShot, Mix_Chunk* chunk, float volume, bool loop) {
  channels_[channel] = {true, voice, oneShot, ++taken_};
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    LogWarning(std::string("A sound could not start (") + Mix_GetError() + ")");
    channels_[channel].used = false;
  }
}

void SdlSoundBackend::Play(uint32_t voice, const SoundClip& clip, float volume, bool loop) {
  int channel = ClipChannelOf(voice);
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) {
    if (channel >= 0) Mix_HaltChannel(channel);
    return;
  }
  if (channel < 0) channel = TakeFreeChannel();
  Start(channel, voice, false, chunk, volume, loop);
}

void SdlSoundBackend::PlayOneShot(uint32_t voice, const SoundClip& clip, float volume) {
  if (Mix_Chunk* chunk = ChunkFor(clip)) Start(TakeFreeChannel(), voice, true, chunk, volume, false);
}

void SdlSoundBackend::SetVolume(uint32_t voice, float volume) {
  if (int channel = ClipChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlSoundBackend::Stop(uint32_t voice) {
  for (int i = 0; i < kChannels; ++i)
    if (channels_[i].used && channels_[i].voice == voice) {
      Mix_HaltChannel(i);
      channels_[i].used = false;
    }
}

int SdlSoundBackend::PlayingCount(uint32_t voice) const {
  int n = 0;
  for (int i = 0; i < kChannels; ++i)
    if (channels_[i].used && channels_[i].voice == voice && Mix_Playing(i)) ++n;
  return n;
}

}  // namespace ph
