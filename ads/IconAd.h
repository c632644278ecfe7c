#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/assets/Image.h"
#include "platform/assets/Sprite.h"
#include "platform/scene/Fields.h"

namespace ph {

// One cross-promotion icon of the server's list: a flat record read by member name. Members the record
// does not have are ignored; missing ones, and ones of another kind, keep their defaults.
struct IconAd {
  int id = 0;
  std::string bundle_id;
  std::string image_url;
  bool active = false;
  std::string image_link;
  std::string hit_link;
  std::shared_ptr<Image> myTexture;  // the downloaded picture
  bool ready = false;                // myTexture and spriteRunTime are there
  SpriteRef spriteRunTime;

  // One record from the text of a JSON object; false in `ok` (and a default record) when it is not one.
  static IconAd CreateIconFromJSON(const std::string& json, bool* ok = nullptr);
  static IconAd FromJson(const nlohmann::json& object);
  nlohmann::json ToJson() const;

  // The tap: the store page of bundle_id, then one request of hit_link whose answer nobody reads. Server data
  // is checked first: an id that is not a package id opens nothing, a hit link that is not http(s) is not
  // requested (each with a warning).
  void CallIcon() const;
  void Display() const {}
};

template <>
struct FieldTraits<IconAd> : PlainFieldTraits<IconAd> {
  static std::string Load(const nlohmann::json& j, IconAd& v, FieldLoadContext&);
  static void Save(const IconAd& v, nlohmann::json& out);
  static const char* Name() { return "icon ad"; }
};

}  // namespace ph
