#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>

#include "platform/scene/Fields.h"

namespace ph {

class Component;

// Operations of a component type that scene data may call by name: button clicks bound in a scene file
// and animation events. A method takes no argument or one bool, int, float or string.
struct MethodInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json& argument)> call;
};

class MethodRegistry {
 public:
  static void Add(const std::string& typeName, MethodInfo method);
  // Searches the type and its bases.
  static const MethodInfo* Find(const TypeInfo& type, const std::string& name);
};

template <class C>
void CallWithArgument(C& c, void (C::*m)(), const nlohmann::json&) {
  (c.*m)();
}
// A call's argument as the method's parameter type; a value of another kind leaves the default.
void ReadArgument(const nlohmann::json& j, bool& v);
void ReadArgument(const nlohmann::json& j, int& v);
void ReadArgument(const nlohmann::json& j, float& v);
void ReadArgument(const nlohmann::json& j, std::string& v);

template <class C, class A>
void CallWithArgument(C& c, void (C::*m)(A), const nlohmann::json& arg) {
  std::decay_t<A> value{};
  ReadArgument(arg, value);
  (c.*m)(value);
}

}  // namespace ph

#define PH_METHOD(Class, method)                                                                                \
  ::ph::MethodInfo {                                                                                            \
#method, [](::ph::Component & c,                                                                            \
                const nlohmann::json& a) { ::ph::CallWithArgument(static_cast<Class&>(c), &Class::method, a); } \
  }

// In the component's .cpp, next to PH_DEFINE_COMPONENT: the operations scene data may call.
#define PH_DEFINE_METHODS(Class, ...)                                                                          \
  namespace {                                                                                                  \
  [[maybe_unused]] const bool ph_methods_##Class = [] {                                                        \
    for (auto& m : std::initializer_list<::ph::MethodInfo>{__VA_ARGS__}) ::ph::MethodRegistry::Add(#Class, m); \
    return true;                                                                                               \
  }();                                                                                                         \
  }
