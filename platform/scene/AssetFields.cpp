/*
 * Loads and saves asset fields through two shared templates; each asset type adds its loader
 * function and the wording for errors. Load returns an error text, empty on success.
 */
#include "platform/scene/AssetFields.h"

#include <nlohmann/json.hpp>

namespace ph {

namespace {
template <class AssetRef>
std::string LoadAsset(const nlohmann::json& j, AssetRef& v, AssetRef (*load)(const std::string&), const char* what) {
  // Null is a valid value and clears the reference; any other non-string is refused, with v left
  // as it was.
  if (j.is_null()) {
    v = nullptr;
    return {};
  }
  if (!j.is_string()) return std::string("expected ") + what + " or null, got " + JsonKind(j);
  v = load(j.get<std::string>());
  return {};
}

template <class AssetRef>
void SaveAsset(const AssetRef& v, nlohmann::json& out) {
  // What is written is the asset's name, not its data. An empty reference becomes null, which
  // LoadAsset turns back into an empty one.
  if (v)
    out = v->name;
  else
    out = nullptr;
}
}  // namespace

std::string FieldTraits<SpriteRef>::Load(const nlohmann::json& j, SpriteRef& v, FieldLoadContext&) {
  return LoadAsset(j, v, &Assets::Sprite, "a sprite path");
}
void FieldTraits<SpriteRef>::Save(const SpriteRef& v, nlohmann::json& out) { SaveAsset(v, out); }

std::string FieldTraits<SoundClipRef>::Load(const nlohmann::json& j, SoundClipRef& v, FieldLoadContext&) {
  return LoadAsset(j, v, &Assets::Sound, "a sound path");
}
void FieldTraits<SoundClipRef>::Save(const SoundClipRef& v, nlohmann::json& out) { SaveAsset(v, out); }

std::string FieldTraits<AnimationClipRef>::Load(const nlohmann::json& j, AnimationClipRef& v, FieldLoadContext&) {
  return LoadAsset(j, v, &Assets::Animation, "an animation clip name");
}
void FieldTraits<AnimationClipRef>::Save(const AnimationClipRef& v, nlohmann::json& out) { SaveAsset(v, out); }

}  // namespace ph
