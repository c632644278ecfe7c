#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Object.h"

namespace ph {

class SceneObject;

// A call bound in scene data: a method of the first component of a type on an object, with an argument.
//   {"target": "Menu/PlayButton", "component": "MainMenuScript", "method": "OnClickPlayButton"}
//   {"target": "Controller", "component": "GoToSceneScript", "method": "playSound", "argument": 2}
struct SceneCall {
  Ref<SceneObject> target;
  std::string component;
  std::string method;
  std::shared_ptr<const nlohmann::json> argument;  // none: the method gets null

  // Logs a warning and does nothing when the target or its component is gone.
  void Invoke() const;
};

template <>
struct FieldTraits<SceneCall> {
  static std::string Load(const nlohmann::json& j, SceneCall& v, FieldLoadContext& ctx);
  static void Copy(const SceneCall& s, SceneCall& d, const RemapFn& remap);
  static void Save(const SceneCall& v, nlohmann::json& out);
  static const char* Name() { return "call"; }
};

}  // namespace ph
