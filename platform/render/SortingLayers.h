#pragma once

#include <string>
#include <vector>

namespace ph {

// The drawing order of sorting layers, first drawn first. A name not in the list draws as "Default"
// (one warning per name).
class SortingLayers {
 public:
  static const std::vector<std::string>& Order();
  static void SetOrder(std::vector<std::string> names);
  static void ResetOrder();  // "Default", "Default_Layer", "Character_Layer", "Drag_Layer", "UI_Layer"
  // A JSON array of layer names; a missing file keeps the order, a broken one is logged and keeps it.
  static bool LoadFile(const std::string& path);
  static int IndexOf(const std::string& name);
};

}  // namespace ph
