#pragma once

#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace ph {

class Component;
class SceneObject;
struct TypeInfo;

// What a field loader needs from the scene loader: deferred reference resolution and asset lookup.
class FieldLoadContext {
 public:
  virtual ~FieldLoadContext() = default;
  // `assign` is called once the whole scene exists; it returns false when the target has the wrong type.
  virtual void DeferReference(const std::string& path, const std::string& expectedType,
                              std::function<bool(Object*)> assign) = 0;
};

// Maps objects of a copied subtree to their copies; anything else maps to itself.
using RemapFn = std::function<Object*(Object*)>;

// Value codecs, one per field type. Specialise FieldTraits<T> with:
//   static std::string Load(const nlohmann::json&, T&, FieldLoadContext&);  // error text or ""
//   static void Copy(const T& src, T& dst, const RemapFn&);
//   static nlohmann::json Save(const T&);
//   static const char* Name();
template <class T, class Enable = void>
struct FieldTraits;

std::string JsonKind(const nlohmann::json& j);

// Numbers as scene files may hold them: an integer that fits an int; a number that fits a float and lies within
// `limit` either way. Anything else is refused with the value, cut short, in the error text.
constexpr float kLargestFloat = std::numeric_limits<float>::max();
std::string LoadInt(const nlohmann::json& j, int& out);
std::string LoadFloat(const nlohmann::json& j, float& out, float limit = kLargestFloat);

template <>
struct FieldTraits<bool> {
  static std::string Load(const nlohmann::json& j, bool& v, FieldLoadContext&) {
    if (!j.is_boolean()) return "expected a boolean, got " + JsonKind(j);
    v = j.get<bool>();
    return {};
  }
  static void Copy(const bool& s, bool& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const bool& v) { return v; }
  static const char* Name() { return "bool"; }
};

template <>
struct FieldTraits<int> {
  static std::string Load(const nlohmann::json& j, int& v, FieldLoadContext&) { return LoadInt(j, v); }
  static void Copy(const int& s, int& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const int& v) { return v; }
  static const char* Name() { return "int"; }
};

template <>
struct FieldTraits<float> {
  static std::string Load(const nlohmann::json& j, float& v, FieldLoadContext&) { return LoadFloat(j, v); }
  static void Copy(const float& s, float& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const float& v) { return v; }
  static const char* Name() { return "float"; }
};

template <>
struct FieldTraits<std::string> {
  static std::string Load(const nlohmann::json& j, std::string& v, FieldLoadContext&) {
    if (j.is_null()) {
      v.clear();
      return {};
    }
    if (!j.is_string()) return "expected a string, got " + JsonKind(j);
    v = j.get<std::string>();
    return {};
  }
  static void Copy(const std::string& s, std::string& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const std::string& v) { return v; }
  static const char* Name() { return "string"; }
};

std::string LoadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what,
                       float limit = kLargestFloat);

template <>
struct FieldTraits<Vec2> {
  static std::string Load(const nlohmann::json& j, Vec2& v, FieldLoadContext&) {
    float f[2] = {0, 0};
    auto e = LoadFloats(j, f, 2, 2, "[x, y]", kFarthestCoordinate);
    if (e.empty()) v = {f[0], f[1]};
    return e;
  }
  static void Copy(const Vec2& s, Vec2& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const Vec2& v) { return {v.x, v.y}; }
  static const char* Name() { return "vec2"; }
};

template <>
struct FieldTraits<Vec3> {
  static std::string Load(const nlohmann::json& j, Vec3& v, FieldLoadContext&) {
    float f[3] = {0, 0, 0};
    auto e = LoadFloats(j, f, 2, 3, "[x, y] or [x, y, z]", kFarthestCoordinate);
    if (e.empty()) v = {f[0], f[1], f[2]};
    return e;
  }
  static void Copy(const Vec3& s, Vec3& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const Vec3& v) { return {v.x, v.y, v.z}; }
  static const char* Name() { return "vec3"; }
};

template <>
struct FieldTraits<Color> {
  static std::string Load(const nlohmann::json& j, Color& v, FieldLoadContext&);
  static void Copy(const Color& s, Color& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const Color& v) { return {v.r, v.g, v.b, v.a}; }
  static const char* Name() { return "color"; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
  static std::string Load(const nlohmann::json& j, Quat& v, FieldLoadContext&) {
    float f[3] = {0, 0, 0};
    auto e = LoadFloats(j, f, 1, 3, "euler degrees [x, y, z] or [z]");
    if (!e.empty()) return e;
    v = j.size() == 1 ? Quat::Euler(0, 0, f[0]) : Quat::Euler(f[0], f[1], f[2]);
    return {};
  }
  static void Copy(const Quat& s, Quat& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const Quat& v) {
    Vec3 e = v.EulerAngles();
    return {e.x, e.y, e.z};
  }
  static const char* Name() { return "rotation"; }
};

// Enumerations declare their names once with PH_ENUM_NAMES, inside namespace ph.
template <class E>
struct EnumNames;

#define PH_ENUM_NAMES(E, ...)                                             \
  template <>                                                             \
  struct EnumNames<E> {                                                   \
    static const std::vector<std::pair<E, const char*>>& Values() {       \
      static const std::vector<std::pair<E, const char*>> v{__VA_ARGS__}; \
      return v;                                                           \
    }                                                                     \
    static const char* Name() { return #E; }                              \
  }

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Load(const nlohmann::json& j, E& v, FieldLoadContext&) {
    const auto& values = EnumNames<E>::Values();
    if (j.is_string()) {
      for (const auto& [value, name] : values)
        if (j.get<std::string>() == name) {
          v = value;
          return {};
        }
    } else if (int n = 0; j.is_number_integer() && LoadInt(j, n).empty()) {
      for (const auto& [value, name] : values)
        if (static_cast<int>(value) == n) {
          v = value;
          return {};
        }
    }
    std::string allowed;
    for (const auto& [value, name] : values) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    return std::string("expected one of ") + allowed + ", got " + JsonKind(j) +
           (j.is_string() ? " \"" + Excerpt(j.get_ref<const std::string&>()) + "\"" : "");
  }
  static void Copy(const E& s, E& d, const RemapFn&) { d = s; }
  static nlohmann::json Save(const E& v) {
    for (const auto& [value, name] : EnumNames<E>::Values())
      if (value == v) return name;
    return static_cast<int>(v);
  }
  static const char* Name() { return EnumNames<E>::Name(); }
};

// Ref<T> fields hold a path to an object ("Room/Shelf/Point 1"; "@Template/Child" inside a template).
// For a component type, the first component of that type on the object is taken.
std::string ObjectPathOf(const Object* o);
bool ComponentIndex(const std::string& digits, int& index);
const char* TypeNameOf(const TypeInfo* t);

template <class T>
struct RefTypeName;

template <class T>
struct FieldTraits<Ref<T>> {
  static std::string Load(const nlohmann::json& j, Ref<T>& v, FieldLoadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    if (!j.is_string()) return "expected an object path or null, got " + JsonKind(j);
    // "Path/To/Object#1" takes the second component of the field's type on that object.
    std::string path = j.get<std::string>();
    int index = 0;
    if (auto hash = path.rfind('#'); hash != std::string::npos) {
      if (!ComponentIndex(path.substr(hash + 1), index))
        return "expected 'path#N' with N a component number, got \"" + Excerpt(path) + "\"";
      path.resize(hash);
    }
    Ref<T>* slot = &v;
    ctx.DeferReference(path, RefTypeName<T>::Get(), [slot, index](Object* o) {
      T* t = RefTypeName<T>::Cast(o, index);
      if (!t) return false;
      *slot = t;
      return true;
    });
    return {};
  }
  static void Copy(const Ref<T>& s, Ref<T>& d, const RemapFn& remap) {
    T* p = s.get();
    d = p ? static_cast<T*>(remap(p)) : nullptr;
  }
  static nlohmann::json Save(const Ref<T>& v) {
    if (!v) return nullptr;
    return ObjectPathOf(v.get());
  }
  static const char* Name() { return "reference"; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string Load(const nlohmann::json& j, std::vector<T>& v, FieldLoadContext& ctx) {
    if (!j.is_array()) return "expected an array, got " + JsonKind(j);
    v.clear();
    v.resize(j.size());  // sized once, so deferred element slots stay put
    for (size_t i = 0; i < j.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        auto e = FieldTraits<bool>::Load(j[i], b, ctx);
        if (!e.empty()) return "element " + std::to_string(i) + ": " + e;
        v[i] = b;
      } else {
        auto e = FieldTraits<T>::Load(j[i], v[i], ctx);
        if (!e.empty()) return "element " + std::to_string(i) + ": " + e;
      }
    }
    return {};
  }
  static void Copy(const std::vector<T>& s, std::vector<T>& d, const RemapFn& remap) {
    d.clear();
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        d[i] = s[i];
      } else {
        FieldTraits<T>::Copy(s[i], d[i], remap);
      }
    }
  }
  static nlohmann::json Save(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        a.push_back(static_cast<bool>(v[i]));
      } else {
        a.push_back(FieldTraits<T>::Save(v[i]));
      }
    }
    return a;
  }
  static const char* Name() { return "array"; }
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&)> setDefault;
  std::function<std::string(Component&, const nlohmann::json&, FieldLoadContext&)> load;
  std::function<void(const Component&, Component&, const RemapFn&)> copy;
  std::function<nlohmann::json(const Component&)> save;
};

template <class C, class T, class D>
FieldInfo MakeField(T C::*member, const char* name, D defaultValue) {
  FieldInfo f;
  f.name = name;
  f.typeName = FieldTraits<T>::Name();
  f.setDefault = [member, value = T(defaultValue)](Component& c) { static_cast<C&>(c).*member = value; };
  f.load = [member](Component& c, const nlohmann::json& j, FieldLoadContext& ctx) {
    return FieldTraits<T>::Load(j, static_cast<C&>(c).*member, ctx);
  };
  f.copy = [member](const Component& s, Component& d, const RemapFn& remap) {
    FieldTraits<T>::Copy(static_cast<const C&>(s).*member, static_cast<C&>(d).*member, remap);
  };
  f.save = [member](const Component& c) { return FieldTraits<T>::Save(static_cast<const C&>(c).*member); };
  return f;
}

template <class C, class T>
FieldInfo MakeField(T C::*member, const char* name) {
  return MakeField(member, name, T{});
}

// A component type: its name, its base type and its configurable fields, in declaration order.
struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types

  const FieldInfo* FindField(const std::string& fieldName) const;
  // Base fields first, then this type's own.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
  bool IsA(const TypeInfo& other) const;
};

// Every component type that scene files can name.
class TypeRegistry {
 public:
  static void Add(const TypeInfo& type);
  static const TypeInfo* Find(const std::string& name);
  static std::vector<const TypeInfo*> All();
};

}  // namespace ph

// In a component class: declares its type information.
#define PH_COMPONENT_TYPE(Class)                                       \
 public:                                                               \
  static const ::ph::TypeInfo& StaticType();                           \
  const ::ph::TypeInfo& Type() const override { return StaticType(); } \
                                                                       \
 private:

// In the component's .cpp: the one table of its configurable fields.
//   PH_DEFINE_COMPONENT(Interactable, Behaviour,
//       PH_FIELD(Interactable, isAllowToDrag, true),
//       PH_FIELD(Interactable, arrayOfAreasToCollideWith))
#define PH_FIELD(Class, member, ...) ::ph::MakeField(&Class::member, #member __VA_OPT__(, ) __VA_ARGS__)

#define PH_DEFINE_COMPONENT_IMPL(Class, Base, creator, ...)                                \
  const ::ph::TypeInfo& Class::StaticType() {                                              \
    static const ::ph::TypeInfo type{#Class, &Base::StaticType(), {__VA_ARGS__}, creator}; \
    return type;                                                                           \
  }                                                                                        \
  namespace {                                                                              \
  [[maybe_unused]] const bool ph_registered_##Class = [] {                                 \
    ::ph::TypeRegistry::Add(Class::StaticType());                                          \
    return true;                                                                           \
  }();                                                                                     \
  }

#define PH_DEFINE_COMPONENT(Class, Base, ...) \
  PH_DEFINE_COMPONENT_IMPL(                   \
      Class, Base, []() -> std::unique_ptr<::ph::Component> { return std::make_unique<Class>(); }, __VA_ARGS__)

#define PH_DEFINE_ABSTRACT_COMPONENT(Class, Base, ...) PH_DEFINE_COMPONENT_IMPL(Class, Base, nullptr, __VA_ARGS__)
