#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ph {

// The drawing order of sorting layers, first drawn first. A name not in the list draws as "Default"
// (one warning per name). Each world has its own (World::sortingLayers).
class SortingLayers {
 public:
  SortingLayers();
  const std::vector<std::string>& Order() const { return order_; }
  void SetOrder(std::vector<std::string> names);
  void ResetOrder();  // "Default", "Default_Layer", "Character_Layer", "Drag_Layer", "UI_Layer"
  // A JSON array of layer names; a missing file keeps the order, a broken one is logged and keeps it.
  bool LoadFile(const std::string& path);
  int IndexOf(const std::string& name);

 private:
  std::vector<std::string> order_;
  std::unordered_map<std::string, int> index_;
  std::set<std::string> warned_;
};

// Physics layers by name; an object's `layer` is an index into this table. Each world has its own
// (World::physicsLayers), starting with "Default", "TransparentFX", "Ignore Raycast", "Water", "UI" and
// "InteractableObject" at their usual indices.
class PhysicsLayers {
 public:
  PhysicsLayers();
  int Index(const std::string& name);       // registers unknown names, up to 32
  int Find(const std::string& name) const;  // -1 when unknown
  const std::string& Name(int index) const;
  int Mask(std::initializer_list<const char*> names);
  static constexpr int kAll = -1;
  static constexpr int DefaultQueryMask() { return ~(1 << 2); }  // every layer but "Ignore Raycast"

 private:
  std::vector<std::string> names_;
};

}  // namespace ph
