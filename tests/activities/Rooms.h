#pragma once

#include <nlohmann/json.hpp>

namespace ph::test {

// The activity corners of each room, as prefab includes.
inline nlohmann::json WashroomEntries() {
  return nlohmann::json::parse(R"([
    {"prefab": "prefabs/washroom/washbasin.json", "position": [-3, -2.6],
     "set": {"": {"WashBasinScript": {"mop": "Mop"}}}},
    {"prefab": "prefabs/washroom/mop.json", "position": [-7, -2.5],
     "set": {"": {"CleaningHandler": {"cleaningIndicators": ["Wet Floor/Marker"]}}}},
    {"prefab": "prefabs/washroom/brush.json", "position": [-8.3, -2.4],
     "set": {"": {"CleaningHandler": {"cleaningIndicators": ["Cobweb/Marker"]}}}},
    {"prefab": "prefabs/washroom/sponge.json", "position": [1.5, -3.2],
     "set": {"": {"CleaningHandler": {"cleaningIndicators": ["Dirt/Marker"]}}}},
    {"prefab": "prefabs/washroom/cobweb.json", "position": [-7.8, 3.9]},
    {"prefab": "prefabs/washroom/dirt.json", "position": [4, -3.7]},
    {"prefab": "prefabs/washroom/wet_floor.json", "position": [8, -2.6]},
    {"prefab": "prefabs/washroom/toilet_paper.json", "position": [2.5, 0.2]},
    {"prefab": "prefabs/washroom/tissue_box.json", "position": [5.2, -2.9]}
  ])");
}

}  // namespace ph::test
