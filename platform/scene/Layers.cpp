/*
 * Turns layer names into the small integers that drawing and physics work with. Sorting layers are
 * a replaceable list whose positions give the order, with a map built from it for lookups. Physics
 * layers are a table that grows as new names are asked for, and an index there doubles as a bit
 * number in an int mask.
 */
#include "platform/scene/Layers.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace ph {

// Sorting layers ----------------------------------------------------------------------------------------------

SortingLayers::SortingLayers() { ResetOrder(); }

void SortingLayers::SetOrder(std::vector<std::string> names) {
  order_ = std::move(names);
  index_.clear();
  // emplace keeps the first position of a name that is listed twice.
  for (size_t i = 0; i < order_.size(); ++i) index_.emplace(order_[i], static_cast<int>(i));
  // IndexOf falls back on "Default", so a list without it gets it in front and is indexed again:
  // {"A", "B"} becomes {"Default", "A", "B"} and "A" moves from 0 to 1. The second call finds it,
  // which ends the recursion.
  if (!index_.count("Default")) {
    order_.insert(order_.begin(), "Default");
    SetOrder(std::move(order_));
  }
}

void SortingLayers::ResetOrder() {
  SetOrder({"Default", "Default_Layer", "Character_Layer", "Drag_Layer", "UI_Layer"});
}

bool SortingLayers::LoadFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) return false;
  try {
    auto j = nlohmann::json::parse(f);
    // Parsing and this conversion can both throw, so the order is replaced only after they
    // succeed.
    std::vector<std::string> names = j.get<std::vector<std::string>>();
    SetOrder(std::move(names));
    return true;
  } catch (const std::exception& e) {
    LogError(path + ": expected an array of sorting layer names (" + e.what() + "); keeping the default order");
    return false;
  }
}

int SortingLayers::IndexOf(const std::string& name) {
  if (auto it = index_.find(name); it != index_.end()) return it->second;
  if (warned_.insert(name).second) LogWarning("Unknown sorting layer '" + Excerpt(name) + "'; drawn as \"Default\"");
  return index_.at("Default");
}

// Physics layers ----------------------------------------------------------------------------------------------

PhysicsLayers::PhysicsLayers()
    : names_{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "InteractableObject"} {}

int PhysicsLayers::Find(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (!name.empty() && names_[i] == name) return static_cast<int>(i);
  return -1;
}

int PhysicsLayers::Index(const std::string& name) {
  int i = Find(name);
  if (i >= 0) return i;
  // Gaps are filled before the table grows: from the starting table, new names take 3, 6 and 7,
  // then 9.
  for (size_t k = 0; k < names_.size(); ++k)
    if (names_[k].empty()) {
      names_[k] = name;
      return static_cast<int>(k);
    }
  if (names_.size() >= 32) {
    LogError("Too many physics layers; '" + Excerpt(name) + "' goes on Default");
    return 0;
  }
  names_.push_back(name);
  return static_cast<int>(names_.size() - 1);
}

const std::string& PhysicsLayers::Name(int index) const {
  static const std::string none;
  return index >= 0 && index < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(index)] : none;
}

// Unknown names are registered on the way. "Default" and "Water" give 1 << 0 | 1 << 4 = 17.
int PhysicsLayers::Mask(std::initializer_list<const char*> names) {
  int m = 0;
  for (const char* n : names) m |= 1 << Index(n);
  return m;
}

}  // namespace ph
