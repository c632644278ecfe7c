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

// The assets folder of the running game: the installed one (share/playhouse of the prefix the executable
// is in), else the build tree's ("assets" in a folder above the executable, or in the source tree it was
// built from), else $PLAYHOUSE_ASSETS, else "assets" in the current folder. Symlinks to the executable
// are followed.
std::string FindAssetsFolder(const char* argv0);

// An asset field holds the asset's path (or name) and loads it through Assets.
template <class AssetRef, AssetRef (*LoadAsset)(const std::string&)>
struct AssetFieldTraits {
  static std::string Load(const nlohmann::json& j, AssetRef& v, const char* what) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return std::string("expected ") + what + " or null, got " + JsonKind(j);
    v = LoadAsset(j.get<std::string>());
    return {};
  }
  static void Copy(const AssetRef& s, AssetRef& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const AssetRef& v) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
};

template <>
struct FieldTraits<SpriteRef> : AssetFieldTraits<SpriteRef, &Assets::Sprite> {
  static std::string Load(const nlohmann::json& j, SpriteRef& v, FieldLoadContext&) {
    return AssetFieldTraits::Load(j, v, "a sprite path");
  }
  static const char* Name() { return "sprite"; }
};

template <>
struct FieldTraits<SoundClipRef> : AssetFieldTraits<SoundClipRef, &Assets::Sound> {
  static std::string Load(const nlohmann::json& j, SoundClipRef& v, FieldLoadContext&) {
    return AssetFieldTraits::Load(j, v, "a sound path");
  }
  static const char* Name() { return "sound"; }
};

template <>
struct FieldTraits<AnimationClipRef> : AssetFieldTraits<AnimationClipRef, &Assets::Animation> {
  static std::string Load(const nlohmann::json& j, AnimationClipRef& v, FieldLoadContext&) {
    return AssetFieldTraits::Load(j, v, "an animation clip name");
  }
  static const char* Name() { return "animation"; }
};

}  // namespace ph
