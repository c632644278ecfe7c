#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace ph {

class Component;
class SceneObject;
class World;
struct TypeInfo;

// What a field loader needs from the scene loader: deferred reference resolution and asset lookup.
class FieldLoadContext {
 public:
  virtual ~FieldLoadContext() = default;
  // The world the scene is built for (its run-time tables: physics layers).
  virtual World& world() = 0;
  // `assign` is called once the whole scene exists; it returns false when the target has the wrong type.
  virtual void DeferReference(const std::string& path, const std::string& expectedType,
                              std::function<bool(Object*)> assign) = 0;
};

// Maps objects of a copied subtree to their copies; anything else maps to itself.
using RemapFn = std::function<Object*(Object*)>;

// Value codecs, one per field type. Specialise FieldTraits<T> with:
//   static std::string Load(const nlohmann::json&, T&, FieldLoadContext&);  // error text or ""
//   static void Copy(const T& src, T& dst, const RemapFn&);
//   static void Save(const T&, nlohmann::json& out);
//   static const char* Name();
// Load and Save are defined out of line (this header only declares nlohmann::json), so that a field table
// compiles without the JSON library.
// Without a specialisation a type cannot be a field; MakeField says so in one error.
template <class T, class Enable = void>
struct FieldTraits {
  static constexpr bool kMissing = true;
};

template <class T>
constexpr bool kIsFieldType = !requires {
  FieldTraits<T>::kMissing;
};
template <class T>
constexpr bool kIsFieldType<std::vector<T>> = kIsFieldType<T>;

// Values copied by assignment.
template <class T>
struct PlainFieldTraits {
  static void Copy(const T& s, T& d, const RemapFn&) { d = s; }
};

#define PH_PLAIN_FIELD_TRAITS_(T, typeName)                                      \
  template <>                                                                    \
  struct FieldTraits<T> : PlainFieldTraits<T> {                                  \
    static std::string Load(const nlohmann::json& j, T& v, FieldLoadContext& c); \
    static void Save(const T& v, nlohmann::json& out);                           \
    static const char* Name() { return typeName; }                               \
  }

PH_PLAIN_FIELD_TRAITS_(bool, "bool");
PH_PLAIN_FIELD_TRAITS_(int, "int");
PH_PLAIN_FIELD_TRAITS_(float, "float");
PH_PLAIN_FIELD_TRAITS_(std::string, "string");  // a string or null (empty)
PH_PLAIN_FIELD_TRAITS_(Vec2, "vec2");           // [x, y]
PH_PLAIN_FIELD_TRAITS_(Vec3, "vec3");           // [x, y] or [x, y, z]
PH_PLAIN_FIELD_TRAITS_(Color, "color");         // [r, g, b(, a)] or "#rrggbb(aa)"
PH_PLAIN_FIELD_TRAITS_(Quat, "rotation");       // Euler degrees [x, y, z] or [z]
PH_PLAIN_FIELD_TRAITS_(Bounds, "bounds");       // {"center": [x, y, z], "size": [x, y, z]}
#undef PH_PLAIN_FIELD_TRAITS_

// Out-of-line JSON access for the codec templates below.
namespace fieldjson {
bool IsArray(const nlohmann::json& j);
size_t Size(const nlohmann::json& j);
const nlohmann::json& At(const nlohmann::json& j, size_t i);
nlohmann::json& At(nlohmann::json& j, size_t i);
void MakeArray(nlohmann::json& out, size_t count);  // `count` nulls
struct EnumName {
  int value;
  const char* name;
};
std::string LoadEnum(const nlohmann::json& j, const std::vector<EnumName>& names, int& value);
void SaveEnum(const std::vector<EnumName>& names, int value, nlohmann::json& out);
// An object path, "Path/To/Object" or "Path/To/Object#1" (the second component of the type there), or null.
std::string LoadObjectPath(const nlohmann::json& j, bool& isNull, std::string& path, int& index);
void SaveObjectPath(const Object* o, nlohmann::json& out);
}  // namespace fieldjson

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
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::Values();
};

template <NamedEnum E>
struct FieldTraits<E, void> : PlainFieldTraits<E> {
  static const std::vector<fieldjson::EnumName>& Names() {
    static const std::vector<fieldjson::EnumName> names = [] {
      std::vector<fieldjson::EnumName> v;
      for (const auto& [value, name] : EnumNames<E>::Values()) v.push_back({static_cast<int>(value), name});
      return v;
    }();
    return names;
  }
  static std::string Load(const nlohmann::json& j, E& v, FieldLoadContext&) {
    int value = static_cast<int>(v);
    std::string e = fieldjson::LoadEnum(j, Names(), value);
    if (e.empty()) v = static_cast<E>(value);
    return e;
  }
  static void Save(const E& v, nlohmann::json& out) { fieldjson::SaveEnum(Names(), static_cast<int>(v), out); }
  static const char* Name() { return EnumNames<E>::Name(); }
};

// Ref<T> fields hold a path to an object ("Room/Shelf/Point 1"; "@Template/Child" inside a template).
// For a component type, the first component of that type on the object is taken.
std::string ObjectPathOf(const Object* o);
const char* TypeNameOf(const TypeInfo* t);

template <class T>
struct RefTypeName;

template <class T>
struct FieldTraits<Ref<T>> {
  static std::string Load(const nlohmann::json& j, Ref<T>& v, FieldLoadContext& ctx) {
    bool isNull = false;
    std::string path;
    int index = 0;
    std::string e = fieldjson::LoadObjectPath(j, isNull, path, index);
    if (!e.empty()) return e;
    if (isNull) {
      v = nullptr;
      return {};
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
  static void Save(const Ref<T>& v, nlohmann::json& out) { fieldjson::SaveObjectPath(v.get(), out); }
  static const char* Name() { return "reference"; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string Load(const nlohmann::json& j, std::vector<T>& v, FieldLoadContext& ctx) {
    if (!fieldjson::IsArray(j)) return "expected an array, got " + JsonKind(j);
    const size_t n = fieldjson::Size(j);
    v.clear();
    v.resize(n);  // sized once, so deferred element slots stay put
    for (size_t i = 0; i < n; ++i) {
      std::string e;
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        e = FieldTraits<bool>::Load(fieldjson::At(j, i), b, ctx);
        v[i] = b;
      } else {
        e = FieldTraits<T>::Load(fieldjson::At(j, i), v[i], ctx);
      }
      if (!e.empty()) return "element " + std::to_string(i) + ": " + e;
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
  static void Save(const std::vector<T>& v, nlohmann::json& out) {
    fieldjson::MakeArray(out, v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        FieldTraits<bool>::Save(static_cast<bool>(v[i]), fieldjson::At(out, i));
      } else {
        FieldTraits<T>::Save(v[i], fieldjson::At(out, i));
      }
    }
  }
  static const char* Name() { return "array"; }
};

struct FieldInfo {
  std::string name;
  const char* typeName = "";
  std::string (*load)(Component&, const nlohmann::json&, FieldLoadContext&) = nullptr;  // error text or ""
  void (*copy)(const Component& source, Component& copy, const RemapFn&) = nullptr;
  void (*save)(const Component&, nlohmann::json& out) = nullptr;
};

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Class = C;
  using Type = T;
};

// One entry of a field table: MakeField<&Class::member>("member"). A field's default is its member
// initialiser: the loader and the copier start from a default-constructed component and only write what the
// scene sets.
template <auto Member>
FieldInfo MakeField(const char* name) {
  using C = typename MemberOf<decltype(Member)>::Class;
  using T = typename MemberOf<decltype(Member)>::Type;
  static_assert(kIsFieldType<T>,
                "this field's type cannot be loaded from a scene: include the header that teaches the field table "
                "its type (platform/scene/AssetFields.h for sprites, sounds and animation clips, "
                "platform/physics/LayerMask.h for LayerMask, platform/scene/SceneCall.h for SceneCall), or give an "
                "enumeration its names with PH_ENUM_NAMES before the table");
  FieldInfo f;
  f.name = name;
  if constexpr (kIsFieldType<T>) {
    f.typeName = FieldTraits<T>::Name();
    f.load = [](Component& c, const nlohmann::json& j, FieldLoadContext& ctx) {
      return FieldTraits<T>::Load(j, static_cast<C&>(c).*Member, ctx);
    };
    f.copy = [](const Component& s, Component& d, const RemapFn& remap) {
      FieldTraits<T>::Copy(static_cast<const C&>(s).*Member, static_cast<C&>(d).*Member, remap);
    };
    f.save = [](const Component& c, nlohmann::json& out) {
      FieldTraits<T>::Save(static_cast<const C&>(c).*Member, out);
    };
  }
  return f;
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

// The component as a scene file would write it: its "type", "enabled" and every field of its table by name.
nlohmann::json DescribeComponent(const Component& c);

// Every component type that scene files can name.
class TypeRegistry {
 public:
  static void Add(const TypeInfo& type);
  static const TypeInfo* Find(const std::string& name);
  static std::vector<const TypeInfo*> All();
};

}  // namespace ph

// In the component's .cpp: its type and the one table of its configurable fields, by member name, in
// declaration order. Defaults are the members' initialisers.
//   PH_DEFINE_COMPONENT(Interactable, Behaviour, arrayOfAreasToCollideWith, isAllowToDrag, isCheckDownwards)
//   PH_DEFINE_COMPONENT(SoundManagerProbe, Behaviour)  // no configurable fields
#define PH_DEFINE_COMPONENT(Class, Base, ...) \
  PH_DEFINE_COMPONENT_IMPL_(                  \
      Class, Base, []() -> std::unique_ptr<::ph::Component> { return std::make_unique<Class>(); }, __VA_ARGS__)

// A base class that scene files cannot name, with the fields its subclasses share.
#define PH_DEFINE_ABSTRACT_COMPONENT(Class, Base, ...) PH_DEFINE_COMPONENT_IMPL_(Class, Base, nullptr, __VA_ARGS__)

// The field list: one ::ph::MakeField<&Class::name>("name") per member name.
#define PH_FIELDS(Class, ...) __VA_OPT__(PH_EXPAND_(PH_FIELDS_STEP_(Class, __VA_ARGS__)))
#define PH_FIELDS_STEP_(Class, member, ...) \
  ::ph::MakeField<&Class::member>(#member) __VA_OPT__(, PH_FIELDS_AGAIN_ PH_PARENS_(Class, __VA_ARGS__))
#define PH_FIELDS_AGAIN_() PH_FIELDS_STEP_
#define PH_PARENS_ ()
#define PH_EXPAND_(...) PH_EXPAND3_(PH_EXPAND3_(PH_EXPAND3_(PH_EXPAND3_(__VA_ARGS__))))
#define PH_EXPAND3_(...) PH_EXPAND2_(PH_EXPAND2_(PH_EXPAND2_(PH_EXPAND2_(__VA_ARGS__))))
#define PH_EXPAND2_(...) PH_EXPAND1_(PH_EXPAND1_(PH_EXPAND1_(PH_EXPAND1_(__VA_ARGS__))))
#define PH_EXPAND1_(...) __VA_ARGS__

#define PH_DEFINE_COMPONENT_IMPL_(Class, Base, creator, ...)                                                 \
  const ::ph::TypeInfo& Class::StaticType() {                                                                \
    static const ::ph::TypeInfo type{#Class, &Base::StaticType(), {PH_FIELDS(Class, __VA_ARGS__)}, creator}; \
    return type;                                                                                             \
  }                                                                                                          \
  namespace {                                                                                                \
  [[maybe_unused]] const bool ph_registered_##Class = [] {                                                   \
    ::ph::TypeRegistry::Add(Class::StaticType());                                                            \
    return true;                                                                                             \
  }();                                                                                                       \
  }
