#include "platform/scene/Fields.h"

#include <map>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace ph {

std::string LoadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return std::string("expected ") + what + ", got " + JsonKind(j);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number())
      return std::string("expected ") + what + ", element " + std::to_string(i) + " is " + JsonKind(j[i]);
    out[i] = j[i].get<float>();
  }
  return {};
}

std::string FieldTraits<Color>::Load(const nlohmann::json& j, Color& v, FieldLoadContext&) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
      v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      return {};
    }
    return "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got \"" + s + "\"";
  }
  float f[4] = {1, 1, 1, 1};
  auto e = LoadFloats(j, f, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
  if (e.empty()) v = {f[0], f[1], f[2], f[3]};
  return e;
}

std::string ObjectPathOf(const Object* o) {
  if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->Path();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->sceneObject().Path();
  return {};
}

const char* TypeNameOf(const TypeInfo* t) { return t ? t->name.c_str() : "?"; }

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (const auto& f : fields) fn(f);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

nlohmann::json DescribeComponent(const Component& c) {
  nlohmann::json j;
  j["type"] = c.Type().name;
  j["enabled"] = c.enabled();
  c.Type().ForEachField([&](const FieldInfo& f) { j[f.name] = f.save(c); });
  return j;
}

namespace {
std::map<std::string, const TypeInfo*>& Types() {
  static std::map<std::string, const TypeInfo*> m;
  return m;
}
}  // namespace

void TypeRegistry::Add(const TypeInfo& type) { Types()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, t] : Types()) out.push_back(t);
  return out;
}

}  // namespace ph
