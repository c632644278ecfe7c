/*
 * Keeps one process-wide table of layer names and turns a name into its place in the drawing
 * order. SetOrder, ResetOrder and LoadFile replace the order through Set, which makes sure
 * "Default" is in it; IndexOf relies on that for names it does not know.
 */
#include "platform/render/SortingLayers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "platform/core/Log.h"

namespace ph {

namespace {
struct LayerTable {
  std::vector<std::string> order;
  std::unordered_map<std::string, int> index;
  std::set<std::string> warned;
  void Set(std::vector<std::string> names) {
    order = std::move(names);
    index.clear();
    // emplace keeps the first place of a repeated name: in Default, A, A, B the index of A is 1
    // and that of B is 3.
    for (size_t i = 0; i < order.size(); ++i) index.emplace(order[i], static_cast<int>(i));
    // A list without "Default" gets it in front and is indexed again: A, B becomes Default 0, A 1,
    // B 2. The second pass finds the name, so the recursion ends there.
    if (!index.count("Default")) {
      order.insert(order.begin(), "Default");
      Set(std::move(order));
    }
  }
};
LayerTable& Table() {
  static LayerTable t = [] {
    LayerTable l;
    l.Set({"Default", "Default_Layer", "Character_Layer", "Drag_Layer", "UI_Layer"});
    return l;
  }();
  return t;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Order() { return Table().order; }
void SortingLayers::SetOrder(std::vector<std::string> names) { Table().Set(std::move(names)); }
void SortingLayers::ResetOrder() {
  Table().Set({"Default", "Default_Layer", "Character_Layer", "Drag_Layer", "UI_Layer"});
}

bool SortingLayers::LoadFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) return false;
  try {
    auto j = nlohmann::json::parse(f);
    // Parsing and conversion both throw before SetOrder is reached, so a broken file leaves the
    // table untouched.
    std::vector<std::string> names = j.get<std::vector<std::string>>();
    SetOrder(std::move(names));
    return true;
  } catch (const std::exception& e) {
    LogError(path + ": expected an array of sorting layer names (" + e.what() + "); keeping the default order");
    return false;
  }
}

int SortingLayers::IndexOf(const std::string& name) {
  LayerTable& t = Table();
  if (auto it = t.index.find(name); it != t.index.end()) return it->second;
  if (t.warned.insert(name).second) LogWarning("Unknown sorting layer '" + Excerpt(name) + "'; drawn as \"Default\"");
  return t.index.at("Default");
}

}  // namespace ph
