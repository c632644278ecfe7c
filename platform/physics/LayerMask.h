#pragma once

#include <cstdint>

#include "platform/physics/Physics2D.h"
#include "platform/scene/Fields.h"

namespace ph {

// A set of physics layers. Scene files give it as a list of layer names, "Everything", or a bit mask.
struct LayerMask {
  int value = PhysicsLayers::kAll;
  bool Contains(int layer) const { return (value >> layer) & 1; }
};

template <>
struct FieldTraits<LayerMask> {
  static std::string Load(const nlohmann::json& j, LayerMask& v, FieldLoadContext&) {
    if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 0xffffffffu) {  // all 32 bits, written as bits
      v.value = static_cast<int>(j.get<std::uint32_t>());
      return {};
    }
    if (j.is_number_integer()) return LoadInt(j, v.value);
    if (j.is_string() && j.get<std::string>() == "Everything") {
      v.value = PhysicsLayers::kAll;
      return {};
    }
    if (!j.is_array()) return "expected a list of layer names, \"Everything\" or a mask, got " + JsonKind(j);
    int mask = 0;
    for (const auto& n : j) {
      if (!n.is_string()) return "expected layer names, got " + JsonKind(n);
      mask |= 1 << PhysicsLayers::Index(n.get<std::string>());
    }
    v.value = mask;
    return {};
  }
  static void Copy(const LayerMask& s, LayerMask& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const LayerMask& v) { return v.value; }
  static const char* Name() { return "layer mask"; }
};

}  // namespace ph
