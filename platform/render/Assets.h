#pragma once

#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/audio/SoundClip.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Fields.h"

namespace ph {

// Loads each asset file once. Paths are relative to the assets folder. A missing file yields a visible
// placeholder (sprites) or a silent clip (sounds), with one logged warning naming the file.
class Assets {
 public:
  static void SetRoot(const std::string& folder);
  static const std::string& Root();
  static std::string PathOf(const std::string& name);

  static SpriteRef Sprite(const std::string& name);
  static SoundClipRef Sound(const std::string& name);
  // assets/animations/NAME.json; a missing or broken file gives an empty clip of that name, with a warning.
  static AnimationClipRef Animation(const std::string& name);
  static void Clear();
};

// The default assets folder: $PLAYHOUSE_ASSETS, or "assets" next to the executable or the current folder.
std::string FindAssetsFolder(const char* argv0);

template <>
struct FieldTraits<SpriteRef> {
  static std::string Load(const nlohmann::json& j, SpriteRef& v, FieldLoadContext&) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected a sprite path or null, got " + JsonKind(j);
    v = Assets::Sprite(j.get<std::string>());
    return {};
  }
  static void Copy(const SpriteRef& s, SpriteRef& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const SpriteRef& v) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
  static const char* Name() { return "sprite"; }
};

template <>
struct FieldTraits<SoundClipRef> {
  static std::string Load(const nlohmann::json& j, SoundClipRef& v, FieldLoadContext&) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected a sound path or null, got " + JsonKind(j);
    v = Assets::Sound(j.get<std::string>());
    return {};
  }
  static void Copy(const SoundClipRef& s, SoundClipRef& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const SoundClipRef& v) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
  static const char* Name() { return "sound"; }
};

template <>
struct FieldTraits<AnimationClipRef> {
  static std::string Load(const nlohmann::json& j, AnimationClipRef& v, FieldLoadContext&) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected an animation clip name or null, got " + JsonKind(j);
    v = Assets::Animation(j.get<std::string>());
    return {};
  }
  static void Copy(const AnimationClipRef& s, AnimationClipRef& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const AnimationClipRef& v) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
  static const char* Name() { return "animation"; }
};

}  // namespace ph
