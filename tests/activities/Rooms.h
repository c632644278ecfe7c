/*
 * Builds the washroom, kitchen and lounge activity corners as JSON arrays of scene entries. Each
 * function parses its literal anew when called and returns a separate value, so a caller may
 * change its copy without touching another's. An entry either includes a prefab, in places
 * overriding component fields through "set", or spells out an object with its components and
 * children. Objects refer to one another by name path, such as "Sink/Sink Area", so renaming one
 * means changing the entries that point at it.
 */
#pragma once

#include <nlohmann/json.hpp>

namespace ph::test {

// The activity corners of each room, as prefab includes.
inline nlohmann::json WashroomEntries() {
  // The three cleaning tools differ in the marker they list: the mop has the wet floor's, the
  // brush the cobweb's and the sponge the dirt's. The washbasin refers to the mop by name, so the
  // two entries belong together.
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

// The kitchen's sink with dirty dishes, a rack to put them away in, and the stove with a pot and food.
inline nlohmann::json KitchenEntries() {
  // Dishes may go to the sink or the rack, while the pot and the food list the cooking area and
  // the right burner. The rack names no points of its own but sets isAutoGet and has two slot
  // children; relative to the rack at (-2, -2.6) they lie at (-2.8, -2.04) and (-1.2, -2.04).
  return nlohmann::json::parse(R"([
    {"prefab": "prefabs/kitchen/sink.json", "position": [3.9, -2.6]},
    {"name": "Rack", "position": [-2, -2.6], "components": [
      {"type": "HitShape", "size": [2.8, 1.4], "offset": [0, 0.7], "isTrigger": true},
      {"type": "PlacingObjectData", "isAutoGet": true}],
     "children": [{"name": "Slot 1", "position": [-0.8, 0.56]}, {"name": "Slot 2", "position": [0.8, 0.56]}]},
    {"prefab": "prefabs/kitchen/dirty_dish.json", "position": [-6, -3],
     "set": {"": {"Interactable": {"arrayOfAreasToCollideWith": ["Sink/Sink Area", "Rack"]}}}},
    {"prefab": "prefabs/kitchen/dirty_bowl.json", "position": [-8, -3],
     "set": {"": {"Interactable": {"arrayOfAreasToCollideWith": ["Sink/Sink Area", "Rack"]}}}},
    {"prefab": "prefabs/kitchen/stove.json", "position": [8, -2.6]},
    {"prefab": "prefabs/kitchen/pot.json", "position": [11, -3],
     "set": {"": {"Interactable": {"arrayOfAreasToCollideWith": ["Stove/Cooking Area", "Stove/Right Burner"]}}}},
    {"prefab": "prefabs/kitchen/egg.json", "position": [12, -3.5],
     "set": {"": {"Interactable": {"arrayOfAreasToCollideWith": ["Stove/Cooking Area", "Stove/Right Burner"]}}}},
    {"prefab": "prefabs/kitchen/toast.json", "position": [13, -3.5],
     "set": {"": {"Interactable": {"arrayOfAreasToCollideWith": ["Stove/Cooking Area", "Stove/Right Burner"]}}}}
  ])");
}

// The lounge's fireplace, with a log lying on its log point, the fire and the lighter.
inline nlohmann::json LoungeEntries() {
  // The log is nested under LogPoint, so it starts out already placed, and LogArea lists that same
  // point by its full path. The fire's handler is given LogArea too, which ties it to the place
  // where the log lies. The ball has an Interactable without a list of areas.
  return nlohmann::json::parse(R"([
    {"name": "Fireplace", "position": [-3.4, -2.2], "components": [
      {"type": "SpriteView", "sprite": "sprites/lounge/fireplace.svg", "sortingOrder": 25200}],
     "children": [
      {"name": "LogArea", "components": [
        {"type": "HitShape", "size": [2.2, 1], "offset": [0, 1.4], "isTrigger": true},
        {"type": "PlacingObjectData", "arrayOfPoints": ["Fireplace/LogArea/LogPoint"]}],
       "children": [{"name": "LogPoint", "position": [0, 0.98], "children": [
         {"name": "Log", "components": [
           {"type": "SpriteView", "sprite": "sprites/lounge/logs.svg", "sortingOrder": 25202},
           {"type": "HitShape", "size": [2, 0.9], "offset": [0, 0.45]},
           {"type": "Interactable", "arrayOfAreasToCollideWith": ["Fireplace/LogArea"]}]}]}]},
      {"prefab": "prefabs/lounge/fireplace_fire.json",
       "set": {"Lighter Area": {"ChimeyFireHandler": {"logPlacingObject": "Fireplace/LogArea"}}}}]},
    {"prefab": "prefabs/lounge/lighter.json", "position": [3, -3.5]},
    {"name": "Ball", "position": [5, -3.5], "components": [
      {"type": "SpriteView", "sprite": "sprites/room/ball.svg", "sortingOrder": 29050},
      {"type": "HitShape", "size": [0.8, 0.8], "offset": [0, 0.4]}, {"type": "Interactable"}]}
  ])");
}

}  // namespace ph::test
