/*
 * Converts a layer mask field between scene JSON and its int bits. Load returns an empty string on
 * success or a message naming what it got, while Save writes the plain number.
 */
#include "platform/physics/LayerMask.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/scene/World.h"

namespace ph {

std::string FieldTraits<LayerMask>::Load(const nlohmann::json& j, LayerMask& v, FieldLoadContext& ctx) {
  if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 0xffffffffu) {  // all 32 bits, written as bits
    // 4294967295 becomes -1, which has all 32 bits set.
    v.value = static_cast<int>(j.get<std::uint32_t>());
    return {};
  }
  if (j.is_number_integer()) return LoadInt(j, v.value);
  if (j.is_string() && j.get<std::string>() == "Everything") {
    v.value = PhysicsLayers::kAll;
    return {};
  }
  if (!j.is_array()) return "expected a list of layer names, \"Everything\" or a mask, got " + JsonKind(j);
  // Built aside so that a bad entry leaves v untouched. Indices 0 and 3 give 9; an empty list
  // gives 0, which contains no layer.
  int mask = 0;
  for (const auto& n : j) {
    if (!n.is_string()) return "expected layer names, got " + JsonKind(n);
    mask |= 1 << ctx.world().physicsLayers.Index(n.get<std::string>());
  }
  v.value = mask;
  return {};
}

void FieldTraits<LayerMask>::Save(const LayerMask& v, nlohmann::json& out) { out = v.value; }

}  // namespace ph
