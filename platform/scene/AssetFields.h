#pragma once

#include "platform/assets/Assets.h"
#include "platform/scene/Fields.h"

// Teaches field tables the asset types: a sprite, sound or animation field holds the asset's path (or name)
// in scene files and loads it through Assets.

namespace ph {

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
