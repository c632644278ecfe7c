#pragma once

// Shipped content the checks know to be unfinished, each with the reason. Every entry is work still to do:
// the lists shrink to nothing as the rooms are completed.

#include <string>
#include <vector>

namespace ph::content {

struct KnownGapEntry {
  const char* scene;   // the scene's name
  const char* object;  // the object's path, or "" for the whole scene
  const char* reason;
};

// Rooms that have no StateSaverAndLoader yet.
inline const std::vector<KnownGapEntry> kRoomsWithoutSaver = {};

// Saveable objects a room's saver does not list.
inline const std::vector<KnownGapEntry> kSaverGaps = {
    // Not a gap, left out on purpose: its washing starts closed on every visit, and a replayed tap on the switch
    // alone would run the water with the washing off (tests/roomstate/RoomSaverListsTest.cpp says the same).
    {"5. Kitchen Scene", "Sink/Kitchen Tap", "the kitchen tap is not saved on purpose"},
    // Not a gap either: a replayed tap would flush the toilet as the washroom opens.
    {"4. Washroom Scene", "Flush", "the toilet's flush is not saved on purpose"},
    // Called characters come and go with their buttons, which start folded on every visit.
    {"7. Lawn Scene", "Dad", "a called character is not saved on purpose"},
    {"7. Lawn Scene", "Grandma", "a called character is not saved on purpose"},
};

// Items whose touch area does not cover what they draw.
inline const std::vector<KnownGapEntry> kTouchAreaGaps = {};

// Behaviour classes that no shipped scene holds yet (the object is the class name).
inline const std::vector<KnownGapEntry> kBehavioursWithoutContent = {
    {"", "ClothesChangingScipt", "the wardrobe comes after the family (activities)"},
    {"", "GoToNextSceneDirect", "the direct scene buttons are being put in the rooms (front)"},
    {"", "SplashController", "the opening and closing animations come with the direct scene buttons (front)"},
};

inline const KnownGapEntry* FindKnownGap(const std::vector<KnownGapEntry>& list, const std::string& scene,
                                         const std::string& object) {
  for (const KnownGapEntry& e : list)
    if (scene == e.scene && object == e.object) return &e;
  return nullptr;
}
inline bool KnownGap(const std::vector<KnownGapEntry>& list, const std::string& scene, const std::string& object) {
  return FindKnownGap(list, scene, object) != nullptr;
}
inline std::string KnownGapReason(const std::vector<KnownGapEntry>& list, const std::string& scene,
                                  const std::string& object) {
  const KnownGapEntry* e = FindKnownGap(list, scene, object);
  return e ? e->reason : "";
}

}  // namespace ph::content
