#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace ph {

// Run-wide state: statics that live for a whole run of the game (singletons, flags, counters, caches).
// Each registers, next to its definition, how it goes back to its start value and, if it should show in
// state snapshots, how it reads. RunState::Reset() starts a fresh run: the headless driver calls it before it
// builds its world, the game once at launch. Registration happens during static initialisation.
class RunState {
 public:
  static bool Add(std::string name, std::function<void()> reset, std::function<void(nlohmann::json&)> show = {});
  static void Reset();
  // {"name": value} of every entry that shows, sorted by name.
  static void Snapshot(nlohmann::json& out);
};

}  // namespace ph

#define PH_RUN_CONCAT2_(a, b) a##b
#define PH_RUN_CONCAT_(a, b) PH_RUN_CONCAT2_(a, b)

// At namespace scope in a .cpp, next to the state it resets: what a new run does to it.
//   PH_ON_NEW_RUN(Assets::Clear());
#define PH_ON_NEW_RUN(...)                                                                                         \
  namespace {                                                                                                      \
  [[maybe_unused]] const bool PH_RUN_CONCAT_(ph_on_new_run_, __LINE__) = ::ph::RunState::Add(__FILE__              \
                                                                                             ":" #__VA_ARGS__,     \
                                                                                             [] { __VA_ARGS__; }); \
  }                                                                                                                \
  static_assert(true)
