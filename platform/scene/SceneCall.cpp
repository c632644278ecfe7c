/*
 * Lets scene data call component methods by name. Methods are registered under their type's name,
 * a call is checked against that registry while it loads, and its target is filled in later, once
 * the scene exists. Invoke then picks a component on the target, looks the method up again and
 * passes on the stored JSON argument, which ReadArgument converts to the parameter's type.
 */
#include "platform/scene/SceneCall.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace ph {

namespace {
// A function-local static, because PH_DEFINE_METHODS registers from static initialisers in other
// .cpp files, and their order relative to a global here would not be fixed.
std::map<std::string, std::vector<MethodInfo>>& Methods() {
  static std::map<std::string, std::vector<MethodInfo>> m;
  return m;
}
}  // namespace

void MethodRegistry::Add(const std::string& typeName, MethodInfo method) {
  Methods()[typeName].push_back(std::move(method));
}

const MethodInfo* MethodRegistry::Find(const TypeInfo& type, const std::string& name) {
  // Starts at the type itself, so its own method wins over a base's method of the same name. The
  // result points into the vector, which a later Add for that type may reallocate.
  for (const TypeInfo* t = &type; t; t = t->base) {
    auto it = Methods().find(t->name);
    if (it == Methods().end()) continue;
    for (const auto& m : it->second)
      if (m.name == name) return &m;
  }
  return nullptr;
}

void ReadArgument(const nlohmann::json& j, bool& v) {
  if (j.is_boolean())
    v = j.get<bool>();
  else if (j.is_number())
    v = j.get<double>() != 0;
}
void ReadArgument(const nlohmann::json& j, int& v) {
  // A fraction is cut off, so 2.7 gives 2; true gives 1.
  if (j.is_number() || j.is_boolean()) v = j.get<int>();
}
void ReadArgument(const nlohmann::json& j, float& v) {
  if (j.is_number() || j.is_boolean()) v = j.get<float>();
}
void ReadArgument(const nlohmann::json& j, std::string& v) {
  if (j.is_string()) v = j.get<std::string>();
}

void SceneCall::Invoke() const {
  static const nlohmann::json none;
  const nlohmann::json& arg = argument ? *argument : none;
  SceneObject* o = target.get();
  if (!o) {
    LogWarning("Call " + component + "." + method + ": its object is gone");
    return;
  }
  // Exact type matches go first and subclasses wait for the second loop, so a component of the
  // named type is preferred even if a subclass stands before it in the list.
  for (const auto& c : o->components()) {
    if (c->IsDestroyed() || c->Type().name != component) continue;
    if (const MethodInfo* m = MethodRegistry::Find(c->Type(), method)) {
      m->call(*c, arg);
      return;
    }
  }
  const TypeInfo* wanted = TypeRegistry::Find(component);
  for (const auto& c : o->components()) {
    if (!wanted || c->IsDestroyed() || !c->Type().IsA(*wanted)) continue;
    if (const MethodInfo* m = MethodRegistry::Find(c->Type(), method)) {
      m->call(*c, arg);
      return;
    }
  }
  LogWarning("Call " + component + "." + method + ": " + o->Path() + " has no such component");
}

std::string FieldTraits<SceneCall>::Load(const nlohmann::json& j, SceneCall& v, FieldLoadContext& ctx) {
  if (!j.is_object()) return "expected {\"target\", \"component\", \"method\"}, got " + JsonKind(j);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
      return "unknown key '" + it.key() + "' in a call";
  // The contains test has to come first, because operator[] on a const json must not be given a
  // missing key.
  if (!j.contains("target") || !j["target"].is_string()) return "a call needs a string 'target'";
  if (!j.contains("component") || !j["component"].is_string()) return "a call needs a string 'component'";
  if (!j.contains("method") || !j["method"].is_string()) return "a call needs a string 'method'";
  v.component = j["component"].get<std::string>();
  v.method = j["method"].get<std::string>();
  v.argument = j.contains("argument") ? std::make_shared<const nlohmann::json>(j["argument"]) : nullptr;
  const TypeInfo* type = TypeRegistry::Find(v.component);
  if (!type) return "unknown component type '" + v.component + "' in a call";
  if (!MethodRegistry::Find(*type, v.method)) return v.component + " has no method '" + v.method + "'";
  // The deferred lambda writes through this address, so the call must not move in memory before
  // references are resolved.
  SceneCall* slot = &v;
  std::string typeName = v.component;
  ctx.DeferReference(j["target"].get<std::string>(), typeName, [slot, type](Object* o) {
    auto* so = dynamic_cast<SceneObject*>(o);
    if (!so) return false;
    bool has = false;
    for (const auto& c : so->components())
      if (c->Type().IsA(*type)) has = true;
    if (!has) return false;
    slot->target = so;
    return true;
  });
  return {};
}

void FieldTraits<SceneCall>::Copy(const SceneCall& s, SceneCall& d, const RemapFn& remap) {
  // Both calls share one argument afterwards, which works because the JSON is const. The copied
  // target still names the source's object until it is remapped below.
  d = s;
  SceneObject* t = s.target.get();
  d.target = t ? static_cast<SceneObject*>(remap(t)) : nullptr;
}

void FieldTraits<SceneCall>::Save(const SceneCall& v, nlohmann::json& out) {
  out = {{"target", v.target ? v.target->Path() : ""}, {"component", v.component}, {"method", v.method}};
  // A null argument can be left out, since Invoke passes null when there is none.
  if (v.argument && !v.argument->is_null()) out["argument"] = *v.argument;
}

}  // namespace ph
