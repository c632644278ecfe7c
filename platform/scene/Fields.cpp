/*
 * Converts component fields to and from JSON and answers questions about component types. Each
 * Load returns an error text, empty on success, and the traits that read several numbers fill
 * local copies first, so a bad entry leaves the field as it was. The fieldjson helpers do the same
 * work for enums, arrays and object references. TypeInfo objects form a chain through base, which
 * field lookup and type tests walk, and TypeRegistry finds them by name.
 */
#include "platform/scene/Fields.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/SceneObject.h"

namespace ph {

namespace {
bool ComponentIndex(const std::string& digits, int& index) {
  // At most six digits are let through, so std::stoi can neither throw nor overflow: 999999 is the
  // largest index. Signs and spaces are refused too, and index is set only on success.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  index = std::stoi(digits);
  return true;
}
}  // namespace

// Plain values --------------------------------------------------------------------------------------------

std::string FieldTraits<bool>::Load(const nlohmann::json& j, bool& v, FieldLoadContext&) {
  if (!j.is_boolean()) return "expected a boolean, got " + JsonKind(j);
  v = j.get<bool>();
  return {};
}
void FieldTraits<bool>::Save(const bool& v, nlohmann::json& out) { out = v; }

std::string FieldTraits<int>::Load(const nlohmann::json& j, int& v, FieldLoadContext&) { return LoadInt(j, v); }
void FieldTraits<int>::Save(const int& v, nlohmann::json& out) { out = v; }

std::string FieldTraits<float>::Load(const nlohmann::json& j, float& v, FieldLoadContext&) { return LoadFloat(j, v); }
void FieldTraits<float>::Save(const float& v, nlohmann::json& out) { out = v; }

std::string FieldTraits<std::string>::Load(const nlohmann::json& j, std::string& v, FieldLoadContext&) {
  // Null is accepted and gives an empty string, which Save then writes as "" rather than null.
  if (j.is_null()) {
    v.clear();
    return {};
  }
  if (!j.is_string()) return "expected a string, got " + JsonKind(j);
  v = j.get<std::string>();
  return {};
}
void FieldTraits<std::string>::Save(const std::string& v, nlohmann::json& out) { out = v; }

std::string FieldTraits<Vec2>::Load(const nlohmann::json& j, Vec2& v, FieldLoadContext&) {
  float f[2] = {0, 0};
  auto e = LoadFloats(j, f, 2, 2, "[x, y]", kFarthestCoordinate);
  if (e.empty()) v = {f[0], f[1]};
  return e;
}
void FieldTraits<Vec2>::Save(const Vec2& v, nlohmann::json& out) { out = {v.x, v.y}; }

std::string FieldTraits<Vec3>::Load(const nlohmann::json& j, Vec3& v, FieldLoadContext&) {
  // The zeros supply z when only [x, y] is given: loading [3, 4] gives (3, 4, 0) and does not keep
  // the old z.
  float f[3] = {0, 0, 0};
  auto e = LoadFloats(j, f, 2, 3, "[x, y] or [x, y, z]", kFarthestCoordinate);
  if (e.empty()) v = {f[0], f[1], f[2]};
  return e;
}
void FieldTraits<Vec3>::Save(const Vec3& v, nlohmann::json& out) { out = {v.x, v.y, v.z}; }

std::string FieldTraits<Color>::Load(const nlohmann::json& j, Color& v, FieldLoadContext&) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // Turns two hex digits into 0..1: "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0,
      // with alpha 1. The digits were checked above, so std::stoi cannot throw here.
      auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
      v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      return {};
    }
    return "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got \"" + Excerpt(s) + "\"";
  }
  // The last 1 is the alpha of a colour given as [r, g, b], which is therefore opaque.
  float f[4] = {1, 1, 1, 1};
  auto e = LoadFloats(j, f, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
  if (e.empty()) v = {f[0], f[1], f[2], f[3]};
  return e;
}
void FieldTraits<Color>::Save(const Color& v, nlohmann::json& out) { out = {v.r, v.g, v.b, v.a}; }

// Rotations are written as Euler angles in degrees.
std::string FieldTraits<Quat>::Load(const nlohmann::json& j, Quat& v, FieldLoadContext&) {
  float f[3] = {0, 0, 0};
  auto e = LoadFloats(j, f, 1, 3, "euler degrees [x, y, z] or [z]");
  if (!e.empty()) return e;
  // A single number turns about z, so [90] means Euler(0, 0, 90). Without this case it would land
  // in f[0] and turn about x.
  v = j.size() == 1 ? Quat::Euler(0, 0, f[0]) : Quat::Euler(f[0], f[1], f[2]);
  return {};
}
void FieldTraits<Quat>::Save(const Quat& v, nlohmann::json& out) {
  Vec3 e = v.EulerAngles();
  out = {e.x, e.y, e.z};
}

std::string FieldTraits<Bounds>::Load(const nlohmann::json& j, Bounds& v, FieldLoadContext& c) {
  // Exactly these two keys are allowed, so a misspelt or extra key is reported instead of being
  // passed over.
  if (!j.is_object() || !j.contains("center") || !j.contains("size") || j.size() != 2)
    return "expected bounds {\"center\": [x, y, z], \"size\": [x, y, z]}, got " + JsonKind(j);
  // Both parts are read into a local first; a bad size must not leave v with a new centre and its
  // old size.
  Bounds b;
  if (auto e = FieldTraits<Vec3>::Load(j["center"], b.center, c); !e.empty()) return "center: " + e;
  if (auto e = FieldTraits<Vec3>::Load(j["size"], b.size, c); !e.empty()) return "size: " + e;
  v = b;
  return {};
}
void FieldTraits<Bounds>::Save(const Bounds& v, nlohmann::json& out) {
  out = nlohmann::json::object();
  FieldTraits<Vec3>::Save(v.center, out["center"]);
  FieldTraits<Vec3>::Save(v.size, out["size"]);
}

// For the codec templates -------------------------------------------------------------------------------------

namespace fieldjson {

bool IsArray(const nlohmann::json& j) { return j.is_array(); }
size_t Size(const nlohmann::json& j) { return j.size(); }
// The caller must keep i below Size(j): indexing a const JSON array past its end is undefined,
// while the non-const version below grows the array with nulls.
const nlohmann::json& At(const nlohmann::json& j, size_t i) { return j[i]; }
nlohmann::json& At(nlohmann::json& j, size_t i) { return j[i]; }
// Fills the array to its full length at once, so references taken with At stay valid while the
// elements are written one by one.
void MakeArray(nlohmann::json& out, size_t count) {
  out = nlohmann::json::array();
  for (size_t i = 0; i < count; ++i) out.push_back(nullptr);
}

// Accepts a name or its number, but only one listed in names: for DrawMode, "Sliced" and 1 both
// give 1, while 2 is refused. A failed load leaves value unchanged and lists the allowed names.
std::string LoadEnum(const nlohmann::json& j, const std::vector<EnumName>& names, int& value) {
  if (j.is_string()) {
    for (const auto& n : names)
      if (j.get<std::string>() == n.name) {
        value = n.value;
        return {};
      }
  } else if (int number = 0; j.is_number_integer() && LoadInt(j, number).empty()) {
    for (const auto& n : names)
      if (n.value == number) {
        value = n.value;
        return {};
      }
  }
  std::string allowed;
  for (const auto& n : names) allowed += (allowed.empty() ? "" : ", ") + std::string(n.name);
  return std::string("expected one of ") + allowed + ", got " + JsonKind(j) +
         (j.is_string() ? " \"" + Excerpt(j.get_ref<const std::string&>()) + "\"" : "");
}

// The first name with this value wins; a value without a name is written as a plain number.
void SaveEnum(const std::vector<EnumName>& names, int value, nlohmann::json& out) {
  for (const auto& n : names)
    if (n.value == value) {
      out = n.name;
      return;
    }
  out = value;
}

// Only splits the text and looks up no object: "Room/Door#1" gives path "Room/Door" and index 1,
// and without '#' the index is 0. For null, path and index are not touched, so check isNull first.
// After an error path may already hold the whole text.
std::string LoadObjectPath(const nlohmann::json& j, bool& isNull, std::string& path, int& index) {
  isNull = j.is_null();
  if (isNull) return {};
  if (!j.is_string()) return "expected an object path or null, got " + JsonKind(j);
  // "Path/To/Object#1" takes the second component of the field's type on that object.
  path = j.get<std::string>();
  index = 0;
  // The last '#' is the separator, so an object name may contain one as long as a number follows
  // the last: "A#b#2" gives "A#b" and 2.
  if (auto hash = path.rfind('#'); hash != std::string::npos) {
    if (!ComponentIndex(path.substr(hash + 1), index))
      return "expected 'path#N' with N a component number, got \"" + Excerpt(path) + "\"";
    path.resize(hash);
  }
  return {};
}

void SaveObjectPath(const Object* o, nlohmann::json& out) {
  if (o)
    out = ObjectPathOf(o);
  else
    out = nullptr;
}

}  // namespace fieldjson

// A component answers with the path of its object, so it must be attached to one. Null, or an
// object of another kind, fails both casts and gives an empty string.
std::string ObjectPathOf(const Object* o) {
  if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->Path();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->sceneObject().Path();
  return {};
}

std::string RunStaticName(const char* qualified) {
  std::string s = qualified;
  // Each replacement shortens the text by one and the search goes on from the same place:
  // "ph::Game::score" becomes "ph.Game.score".
  for (size_t at = s.find("::"); at != std::string::npos; at = s.find("::", at)) s.replace(at, 2, ".");
  return s;
}

// The pointer leads into the type's own name and is valid only as long as that string is.
const char* TypeNameOf(const TypeInfo* t) { return t ? t->name.c_str() : "?"; }

// Searches the type itself before its bases, so a field declared again in a derived type hides the
// base's one.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

// Visits the bases first, so fields come in order from the root type down to this one, the reverse
// of FindField's search through the chain.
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
  // Indexing j by name creates the entry that save fills. Because bases come first, a derived
  // field of the same name is written last and wins, as in FindField.
  c.Type().ForEachField([&](const FieldInfo& f) { f.save(c, j[f.name]); });
  return j;
}

namespace {
// Built on first use, so Add also works while other files' globals are still being initialised.
std::map<std::string, const TypeInfo*>& Types() {
  static std::map<std::string, const TypeInfo*> m;
  return m;
}
}  // namespace

// Keeps only the address, so type must outlive its use through the registry. A second type with
// the same name replaces the first.
void TypeRegistry::Add(const TypeInfo& type) { Types()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  // The map is ordered by key, so the result is sorted by type name, whatever the order of
  // registration.
  for (const auto& [name, t] : Types()) out.push_back(t);
  return out;
}

}  // namespace ph
