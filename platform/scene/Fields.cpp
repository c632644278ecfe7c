#include "platform/scene/Fields.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace ph {

std::string JsonKind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

namespace {
std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

std::string LoadInt(const nlohmann::json& j, int& out) {
  if (!j.is_number_integer()) return "expected an integer, got " + JsonKind(j);
  bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                     : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                           j.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits)
    return "expected an integer from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
           std::to_string(std::numeric_limits<int>::max()) + ", got " + Excerpt(j.dump());
  out = j.get<int>();
  return {};
}

std::string LoadFloat(const nlohmann::json& j, float& out, float limit) {
  if (!j.is_number()) return "expected a number, got " + JsonKind(j);
  double v = j.get<double>();
  if (!(std::fabs(v) <= limit))
    return "expected a number from " + Number(-limit) + " to " + Number(limit) + ", got " + Excerpt(j.dump());
  out = static_cast<float>(v);
  return {};
}

std::string LoadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what,
                       float limit) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    return std::string("expected ") + what + ", got " + JsonKind(j);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number())
      return std::string("expected ") + what + ", element " + std::to_string(i) + " is " + JsonKind(j[i]);
    if (auto e = LoadFloat(j[i], out[i], limit); !e.empty())
      return std::string("expected ") + what + ", element " + std::to_string(i) + ": " + e;
  }
  return {};
}

bool ComponentIndex(const std::string& digits, int& index) {
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  index = std::stoi(digits);
  return true;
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
    return "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got \"" + Excerpt(s) + "\"";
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
