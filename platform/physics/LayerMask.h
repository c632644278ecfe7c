#pragma once

#include <string>

#include "platform/scene/Fields.h"
#include "platform/scene/Layers.h"

namespace ph {

// A set of physics layers. Scene files give it as a list of layer names, "Everything", or a bit mask.
struct LayerMask {
  int value = PhysicsLayers::kAll;
  bool Contains(int layer) const { return (value >> layer) & 1; }
};

template <>
struct FieldTraits<LayerMask> : PlainFieldTraits<LayerMask> {
  static std::string Load(const nlohmann::json& j, LayerMask& v, FieldLoadContext& ctx);
  static void Save(const LayerMask& v, nlohmann::json& out);
  static const char* Name() { return "layer mask"; }
};

}  // namespace ph
