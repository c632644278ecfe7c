#pragma once

#include <string>

#include "platform/core/RunState.h"
#include "platform/scene/Fields.h"

namespace ph {

// "ItemMover::selectedItem" -> "ItemMover.selectedItem"
std::string RunStaticName(const char* qualified);

}  // namespace ph

// Defines a run-wide static member with its start value, in the class's .cpp. It takes that value again
// whenever a run starts (RunState::Reset) and shows in state snapshots as "Class.member", written as a scene
// field of its type would be:
//   PH_RUN_STATIC(bool, CameraController::stop, false);
//   PH_RUN_STATIC(Ref<ItemMover>, ItemMover::instance);
#define PH_RUN_STATIC(Type, Name, ...)                                                        \
  namespace {                                                                                 \
  [[maybe_unused]] const bool PH_RUN_CONCAT_(ph_run_static_, __LINE__) = ::ph::RunState::Add( \
      ::ph::RunStaticName(#Name), [] { Name = Type{__VA_ARGS__}; },                           \
      [](nlohmann::json& out) { ::ph::FieldTraits<Type>::Save(Name, out); });                 \
  }                                                                                           \
  Type Name { __VA_ARGS__ }

// The same for state that has no field codec or does not belong in snapshots (event lists).
#define PH_RUN_STATIC_UNSHOWN(Type, Name, ...)                                                                  \
  namespace {                                                                                                   \
  [[maybe_unused]] const bool PH_RUN_CONCAT_(ph_run_static_,                                                    \
                                             __LINE__) = ::ph::RunState::Add(::ph::RunStaticName(#Name),        \
                                                                             [] { Name = Type{__VA_ARGS__}; }); \
  }                                                                                                             \
  Type Name { __VA_ARGS__ }
