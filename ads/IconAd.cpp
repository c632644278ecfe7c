/*
 * Converts an icon record between JSON and its struct and handles a tap on it. FromJson starts
 * from a default record, and the Read overloads overwrite a member only when the key exists with a
 * fitting kind. CreateIconFromJSON and the field loader both go through FromJson, after their own
 * test for an object.
 */
#include "ads/IconAd.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "ads/StorePage.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Links.h"

namespace ph {

namespace {
void Read(const nlohmann::json& j, const char* key, std::string& v) {
  if (auto it = j.find(key); it != j.end() && it->is_string()) v = it->get<std::string>();
}
void Read(const nlohmann::json& j, const char* key, bool& v) {
  if (auto it = j.find(key); it != j.end() && it->is_boolean()) v = it->get<bool>();
}
void Read(const nlohmann::json& j, const char* key, int& v) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return;
  // Large positive numbers are compared as unsigned: 3000000000 is above INT_MAX (2147483647), so
  // v keeps its value instead of wrapping.
  if (it->is_number_unsigned()) {
    if (it->get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)) v = it->get<int>();
  } else if (long long n = it->get<long long>(); n >= INT_MIN && n <= INT_MAX) {
    v = static_cast<int>(n);
  }
}
}  // namespace

IconAd IconAd::FromJson(const nlohmann::json& j) {
  IconAd ad;
  if (!j.is_object()) return ad;
  Read(j, "id", ad.id);
  Read(j, "bundle_id", ad.bundle_id);
  Read(j, "image_url", ad.image_url);
  Read(j, "active", ad.active);
  Read(j, "image_link", ad.image_link);
  Read(j, "hit_link", ad.hit_link);
  return ad;
}

IconAd IconAd::CreateIconFromJSON(const std::string& json, bool* ok) {
  // The last argument turns exceptions off; bad text gives a discarded value, which the next line
  // tests.
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  bool good = !j.is_discarded() && j.is_object();
  if (ok) *ok = good;
  return good ? FromJson(j) : IconAd{};
}

// `ready` is written out but FromJson does not read it, so a loaded record starts with false.
nlohmann::json IconAd::ToJson() const {
  return {{"id", id},         {"bundle_id", bundle_id},   {"image_url", image_url},
          {"active", active}, {"image_link", image_link}, {"hit_link", hit_link},
          {"ready", ready}};
}

void IconAd::CallIcon() const {
  OpenStorePage(bundle_id);
  if (!IsHttpLink(hit_link)) {
    LogWarning("Icon ad " + std::to_string(id) + ": hit link is not an http(s) link, not requested: '" +
               PrintableForLog(hit_link) + "'");
    return;
  }
  HttpClient::Current().GetText(hit_link).Detach();
}

std::string FieldTraits<IconAd>::Load(const nlohmann::json& j, IconAd& v, FieldLoadContext&) {
  // FromJson would turn another kind into a default record without an error, so it is refused
  // here.
  if (!j.is_object()) return "expected an object, got " + JsonKind(j);
  v = IconAd::FromJson(j);
  return {};
}

void FieldTraits<IconAd>::Save(const IconAd& v, nlohmann::json& out) { out = v.ToJson(); }

}  // namespace ph
