#pragma once

#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"
#include "platform/scene/World.h"

namespace ph {

// A set of physics layers. Scene files give it as a list of layer names, "Everything", or a bit mask.
struct LayerMask {
  int value = PhysicsLayers::kAll;
  bool Contains(int layer) const { return (value >> layer) & 1; }
};

template <>
struct FieldTraits<LayerMask> {
  static std::string Load(const nlohmann::json& j, LayerMask& v, FieldLoadContext& ctx) {
    if (j.is_number_integer()) {
      v.value = j.get<int>();
      return {};
    }
    if (j.is_string() && j.get<std::string>() == "Everything") {
      v.value = PhysicsLayers::kAll;
      return {};
    }
    if (!j.is_array()) return "expected a list of layer names, \"Everything\" or a mask, got " + JsonKind(j);
    int mask = 0;
    for (const auto& n : j) {
      if (!n.is_string()) return "expected layer names, got " + JsonKind(n);
      mask |= 1 << ctx.world().physicsLayers.Index(n.get<std::string>());
    }
    v.value = mask;
    return {};
  }
  static void Copy(const LayerMask& s, LayerMask& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const LayerMask& v) { return v.value; }
  static const char* Name() { return "layer mask"; }
};

}  // namespace ph
