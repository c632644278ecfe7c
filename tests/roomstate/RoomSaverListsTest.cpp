#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <type_traits>

#include "core/Interactable.h"
#include "core/PlacingObjectData.h"
#include "progress/CharacterBarController.h"
#include "roomstate/ObjectGenerator.h"
#include "roomstate/StateChangerObject.h"
#include "roomstate/SwitcherObject.h"
#include "tests/roomstate/SavedRoom.h"

// The room savers' lists against what each shipped room holds: everything the player can change is saved,
// and saving changes nothing the player did not.
namespace ph::test {
namespace {

const char* const kRooms[] = {"3. Bedroom Scene", "4. Washroom Scene", "5. Kitchen Scene", "6. Lounge Scene",
                              "7. Lawn Scene"};

// Left out on purpose, with the reason.
const std::map<std::string, std::string> kNotSaved = {
    // Its washing (TapHandler) starts closed on every visit; a replayed tap on the switch alone would run the
    // water with the washing off.
    {"5. Kitchen Scene:Sink/Kitchen Tap", "the kitchen tap"},
    // A replayed tap would flush the toilet as the washroom opens.
    {"4. Washroom Scene:Flush", "the toilet's flush"},
    // Called characters come and go with their buttons, which start folded on every visit.
    {"7. Lawn Scene:Dad", "a called character"},
    {"7. Lawn Scene:Grandma", "a called character"},
};

template <typename T>
std::set<const SceneObject*> ObjectsOf(const std::vector<Ref<T>>& list) {
  std::set<const SceneObject*> objects;
  for (const auto& r : list) {
    if (!r) continue;
    if constexpr (std::is_same_v<T, SceneObject>)
      objects.insert(r.get());
    else
      objects.insert(&r->sceneObject());
  }
  return objects;
}

class RoomSaverListsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RoomSaverListsTest, CoverEverythingThePlayerChangesAndKeepEveryParentLink) {
  const std::string scene = GetParam();
  DataDir data;
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  HeadlessDriver d;
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  ASSERT_TRUE(d.LoadScene(scene));
  // As the scene was made, before anything starts (dispensers make their sheets at start).
  std::vector<const SceneObject*> items, generators, switches, changers, areas;
  for (Interactable* i : d.world.FindObjectsOfType<Interactable>(true)) items.push_back(&i->sceneObject());
  for (ObjectGenerator* g : d.world.FindObjectsOfType<ObjectGenerator>(true)) generators.push_back(&g->sceneObject());
  for (SwitcherObject* s : d.world.FindObjectsOfType<SwitcherObject>(true)) switches.push_back(&s->sceneObject());
  for (StateChangerObject* c : d.world.FindObjectsOfType<StateChangerObject>(true))
    changers.push_back(&c->sceneObject());
  d.Step();
  std::vector<StateSaverAndLoader*> savers = d.world.FindObjectsOfType<StateSaverAndLoader>(true);
  ASSERT_EQ(savers.size(), 1u) << "one saver per room";
  const StateSaverAndLoader& saver = *savers[0];

  auto expectAll = [&](const std::vector<const SceneObject*>& present, const std::set<const SceneObject*>& listed,
                       const char* list) {
    for (const SceneObject* o : present) {
      bool skipped = kNotSaved.count(scene + ":" + o->Path()) > 0;
      EXPECT_NE(listed.count(o) > 0, skipped) << o->Path() << (skipped ? " is listed in " : " is missing from ") << list
                                              << " of prefabs/roomstate/ (its room's saver)";
    }
  };
  expectAll(items, ObjectsOf(saver.arrayOfObjectStateToSave), "arrayOfObjectStateToSave");
  expectAll(generators, ObjectsOf(saver.arrayOfGeneratorsObjects), "arrayOfGeneratorsObjects");
  expectAll(switches, ObjectsOf(saver.arrayOfSwitcherObjects), "arrayOfSwitcherObjects");
  expectAll(changers, ObjectsOf(saver.arrayOfStateChangerObjects), "arrayOfStateChangerObjects");

  // Each saved item, and every place it may be put, is among the objects whose parents are saved; each of
  // those has its parent there too, or none: a parent outside the list would be lost at the restore.
  std::set<const SceneObject*> all = ObjectsOf(saver.arrayOfAllObjects);
  EXPECT_EQ(all.size(), saver.arrayOfAllObjects.size()) << "no object twice, none missing";
  for (const auto& item : saver.arrayOfObjectStateToSave)
    EXPECT_TRUE(all.count(&item->sceneObject())) << item->sceneObject().Path() << " is missing from arrayOfAllObjects";
  for (PlacingObjectData* area : d.world.FindObjectsOfType<PlacingObjectData>(true)) {
    EXPECT_TRUE(all.count(&area->sceneObject())) << area->sceneObject().Path() << " is missing from arrayOfAllObjects";
    for (const auto& point : area->arrayOfPoints)
      if (point) EXPECT_TRUE(all.count(point.get())) << point->Path() << " is missing from arrayOfAllObjects";
  }
  // A character left in the drawer comes back on its standing point only if the point's place is saved.
  for (CharacterBarController* bar : d.world.FindObjectsOfType<CharacterBarController>(true))
    for (const auto& point : bar->arrayOfStandingPoints)
      if (point) EXPECT_TRUE(all.count(point.get())) << point->Path() << " is missing from arrayOfAllObjects";
  for (const SceneObject* o : all)
    if (o->parent()) EXPECT_TRUE(all.count(o->parent())) << o->Path() << "'s parent is missing from arrayOfAllObjects";
  Assets::SetRoot("assets");
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomSaverListsTest, ::testing::ValuesIn(kRooms), [](const auto& info) {
  std::string name = info.param;
  return name.substr(3, name.find(' ', 3) - 3);
});

}  // namespace
}  // namespace ph::test
