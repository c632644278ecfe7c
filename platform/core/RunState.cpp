/*
 * Keeps one list of registered entries and walks it to reset the run or to write a JSON snapshot.
 */
#include "platform/core/RunState.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace ph {

namespace {
struct Entry {
  std::string name;
  std::function<void()> reset;
  std::function<void(nlohmann::json&)> show;
};
// Built on first use, so registrations made during static initialisation find a live list
// whichever source file initialises first.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

bool RunState::Add(std::string name, std::function<void()> reset, std::function<void(nlohmann::json&)> show) {
  Entries().push_back({std::move(name), std::move(reset), std::move(show)});
  return true;
}

void RunState::Reset() {
  // Runs in registration order, which is not fixed across source files, so resets should not rely
  // on one another.
  for (const Entry& e : Entries())
    if (e.reset) e.reset();
}

void RunState::Snapshot(nlohmann::json& out) {
  std::vector<const Entry*> shown;
  for (const Entry& e : Entries())
    if (e.show) shown.push_back(&e);
  std::sort(shown.begin(), shown.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });
  out = nlohmann::json::object();
  for (const Entry* e : shown) e->show(out[e->name]);
}

}  // namespace ph
