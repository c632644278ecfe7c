// Every behaviour of the game is met somewhere in the shipped scenes: nothing is built and left unplayable.
// The table of docs/rooms.md is the same walk written out (tools/content-audit).

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Assets.h"
#include "tools/content-audit/KnownGaps.h"
#include "tools/content-audit/ShippedContent.h"

namespace ph::test {
namespace {

using namespace content;

// The walk is the same for every test here: done once.
const Audit& Shipped() {
  static const Audit audit = [] {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    Audit a = AuditScenes(PLAYHOUSE_SOURCE_DIR "/assets/scenes", 0.5f);
    Assets::SetRoot("assets");
    return a;
  }();
  return audit;
}

TEST(ContentAuditTest, EveryBehaviourOfTheGameIsInAShippedScene) {
  std::map<std::string, std::string> behaviours = GameBehaviours(PLAYHOUSE_SOURCE_DIR);
  ASSERT_GT(behaviours.size(), 50u) << "the game's folders are read";
  ASSERT_TRUE(behaviours.count("StateSaverAndLoader") && behaviours.count("Interactable"));
  const Audit& audit = Shipped();
  for (const auto& [type, folder] : behaviours) {
    bool met = audit.byHouse[0].count(type) || audit.byHouse[1].count(type);
    const KnownGapEntry* gap = FindKnownGap(kBehavioursWithoutContent, "", type);
    if (met && gap) std::printf("%s is in a scene now: its entry in kBehavioursWithoutContent can go\n", type.c_str());
    if (!met && !gap) ADD_FAILURE() << folder << "/" << type << " is in no shipped scene";
  }
}

// What is met in a room is met in both houses: the rooms are the same scenes, dressed for the house.
TEST(ContentAuditTest, EveryRoomsBehaviourIsInBothHouses) {
  const Audit& audit = Shipped();
  for (int house : {0, 1})
    for (const auto& [type, uses] : audit.byHouse[house])
      for (const SceneUse& use : uses) {
        if (!IsRoom(use.scene) || use.where.shown.empty()) continue;
        bool inOther = false;
        if (audit.byHouse[1 - house].count(type))
          for (const SceneUse& other : audit.byHouse[1 - house].at(type))
            inOther = inOther || (other.scene == use.scene && !other.where.shown.empty());
        EXPECT_TRUE(inOther) << type << " shows in \"" << use.scene << "\" of house " << house + 1 << " only";
      }
}

}  // namespace
}  // namespace ph::test
