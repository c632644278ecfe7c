#pragma once

#include <string>

#include "platform/assets/Assets.h"
#include "platform/scene/Fields.h"

// Teaches field tables the asset types: a sprite, sound or animation field holds the asset's path (or the
// clip's name) in scene files, or null, and loads it through Assets.

namespace ph {

template <class AssetRef>
struct AssetFieldTraits {
  static void Copy(const AssetRef& s, AssetRef& d, const RemapFn&) { d = s; }
};

template <>
struct FieldTraits<SpriteRef> : AssetFieldTraits<SpriteRef> {
  static std::string Load(const nlohmann::json& j, SpriteRef& v, FieldLoadContext&);
  static void Save(const SpriteRef& v, nlohmann::json& out);
  static const char* Name() { return "sprite"; }
};

template <>
struct FieldTraits<SoundClipRef> : AssetFieldTraits<SoundClipRef> {
  static std::string Load(const nlohmann::json& j, SoundClipRef& v, FieldLoadContext&);
  static void Save(const SoundClipRef& v, nlohmann::json& out);
  static const char* Name() { return "sound"; }
};

template <>
struct FieldTraits<AnimationClipRef> : AssetFieldTraits<AnimationClipRef> {
  static std::string Load(const nlohmann::json& j, AnimationClipRef& v, FieldLoadContext&);
  static void Save(const AnimationClipRef& v, nlohmann::json& out);
  static const char* Name() { return "animation"; }
};

}  // namespace ph
