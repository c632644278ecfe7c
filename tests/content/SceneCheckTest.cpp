// Every shipped scene, in each house it serves, checked as the player would get it: it loads whole, what it
// draws and plays is there, every item can be picked where it is drawn, its room saver knows every saveable
// object, and nothing logs an error in its first ten seconds. New scenes in assets/scenes are checked alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/Interactable.h"
#include "core/PlacingObjectData.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/SpriteView.h"
#include "progress/GameManager.h"
#include "roomstate/ObjectGenerator.h"
#include "roomstate/StateChangerObject.h"
#include "roomstate/StateSaverAndLoader.h"
#include "roomstate/SwitcherObject.h"
#include "tools/content-audit/KnownGaps.h"
#include "tools/content-audit/ShippedContent.h"

namespace ph::test {
namespace {

using namespace content;

namespace fs = std::filesystem;
using json = nlohmann::json;

struct SceneCase {
  std::string scene;
  int house = 0;
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene << ", house " << c.house + 1; }

std::vector<SceneCase> Cases() {
  std::vector<SceneCase> cases;
  for (const std::string& scene : content::ShippedScenes(PLAYHOUSE_SOURCE_DIR "/assets/scenes")) {
    cases.push_back({scene, 0});
    if (content::ServesBothHouses(scene)) cases.push_back({scene, 1});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<SceneCase>& info) {
  std::string name;
  for (char c : info.param.scene) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + "_house" + std::to_string(info.param.house + 1);
}

// Every asset path written in a component's fields (sprites, sounds; in lists too).
void AssetPaths(const json& value, std::set<std::string>& out) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    for (const char* folder : {"sprites/", "sounds/", "animations/", "icons/", "ads/"})
      if (s.rfind(folder, 0) == 0 && s.find('.') != std::string::npos) out.insert(s);
  } else if (value.is_array() || value.is_object()) {
    for (const json& v : value) AssetPaths(v, out);
  }
}

// The box around what an item draws: its own sprites and those below it that belong to it (not to another
// item placed on it), shown ones only.
bool DrawnBounds(SceneObject& item, Bounds& out) {
  bool any = false;
  Vec3 lo, hi;
  auto take = [&](const Bounds& b) {
    if (b.size.x <= 0 || b.size.y <= 0) return;
    lo = any ? Vec3{std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), 0} : Vec3{b.min().x, b.min().y, 0};
    hi = any ? Vec3{std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), 0} : Vec3{b.max().x, b.max().y, 0};
    any = true;
  };
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (&o != &item && (!o.activeSelf() || o.GetComponent<Interactable>() || o.GetComponent<PlacingObjectData>()))
      return;
    for (SpriteView* s : o.GetComponents<SpriteView>())
      if (s->enabled() && s->sprite && !s->isMask && s->color.a > 0) take(s->bounds());
    for (SkinnedSpriteView* s : o.GetComponents<SkinnedSpriteView>())
      if (s->enabled() && s->sprite && s->color.a > 0) take(s->bounds());
    for (SceneObject* child : o.children()) walk(*child);
  };
  walk(item);
  if (any) out = Bounds::FromMinMax(lo, hi);
  return any;
}

bool TouchBounds(SceneObject& item, Bounds& out) {
  bool any = false;
  Vec3 lo, hi;
  for (HitShape* h : item.GetComponents<HitShape>()) {
    Bounds b = h->bounds();
    lo = any ? Vec3{std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), 0} : b.min();
    hi = any ? Vec3{std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), 0} : b.max();
    any = true;
  }
  if (any) out = Bounds::FromMinMax(lo, hi);
  return any;
}

template <class T>
std::set<const SceneObject*> Owners(const std::vector<Ref<T>>& list) {
  std::set<const SceneObject*> out;
  for (const Ref<T>& r : list)
    if (r) out.insert(&r->sceneObject());
  return out;
}
std::set<const SceneObject*> Owners(const std::vector<Ref<SceneObject>>& list) {
  std::set<const SceneObject*> out;
  for (const Ref<SceneObject>& r : list)
    if (r) out.insert(r.get());
  return out;
}

class SceneCheckTest : public ::testing::TestWithParam<SceneCase> {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    Assets::Clear();  // each case loads its own assets, so a missing one is reported here
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    GameManager::houseSelected = GetParam().house;
    loaded = d.LoadScene(GetParam().scene);
    ASSERT_TRUE(loaded) << "the scene loads: " << ::testing::PrintToString(d.log.Texts());
    d.Step();
  }
  void TearDown() override { Assets::SetRoot("assets"); }

  std::string Where() const { return GetParam().scene + " (house " + std::to_string(GetParam().house + 1) + ")"; }

  HeadlessDriver d;
  bool loaded = false;
};

// The loader refuses a file with a reference it cannot resolve; a missing asset only warns, so look for both.
TEST_P(SceneCheckTest, LoadsWholeWithEveryReferenceAndAsset) {
  for (const LogLine& line : d.log.Lines())
    EXPECT_TRUE(line.level != LogLevel::Error && line.level != LogLevel::Warning) << Where() << ": " << line.text;
  std::set<std::string> paths;
  auto describe = [&](SceneObject& o) {
    for (const auto& c : o.components()) AssetPaths(DescribeComponent(*c), paths);
  };
  for (SceneObject* root : d.world.roots()) root->ForEachInHierarchy(describe);
  for (SceneObject* t : d.world.templates()) t->ForEachInHierarchy(describe);
  for (const std::string& p : paths) EXPECT_TRUE(fs::exists(Assets::PathOf(p))) << Where() << ": " << p;
}

TEST_P(SceneCheckTest, EveryItemIsPickedWhereItIsDrawn) {
  for (Interactable* item : d.world.FindObjectsOfType<Interactable>(true)) {
    SceneObject& o = item->sceneObject();
    Bounds drawn, touch;
    if (!DrawnBounds(o, drawn)) continue;  // nothing drawn, nothing to miss
    if (KnownGap(kTouchAreaGaps, GetParam().scene, o.Path())) continue;
    ASSERT_TRUE(TouchBounds(o, touch)) << Where() << ": " << o.Path() << " draws but has no touch area";
    // The art's rectangle has a transparent margin, and a fingertip is about a tenth of a unit wide: the area
    // may stop that much short of the rectangle's edges.
    const float slack = 0.15f;
    EXPECT_TRUE(touch.min().x <= drawn.min().x + slack && touch.min().y <= drawn.min().y + slack &&
                touch.max().x >= drawn.max().x - slack && touch.max().y >= drawn.max().y - slack)
        << Where() << ": " << o.Path() << " draws [" << drawn.min().x << ", " << drawn.min().y << "] - ["
        << drawn.max().x << ", " << drawn.max().y << "], is picked in [" << touch.min().x << ", " << touch.min().y
        << "] - [" << touch.max().x << ", " << touch.max().y << "]";
  }
}

TEST_P(SceneCheckTest, TheRoomSaverListsEverySaveableObject) {
  const std::string& scene = GetParam().scene;
  std::vector<StateSaverAndLoader*> savers = d.world.FindObjectsOfType<StateSaverAndLoader>(true);
  if (!content::IsRoom(scene)) {
    EXPECT_TRUE(savers.empty()) << Where() << ": only rooms are saved";
    return;
  }
  if (savers.empty() && KnownGap(kRoomsWithoutSaver, scene, "")) GTEST_SKIP() << KnownGapReason(kRoomsWithoutSaver, scene, "");
  ASSERT_EQ(savers.size(), 1u) << Where() << ": one room saver";
  StateSaverAndLoader& saver = *savers[0];

  auto items = Owners(saver.arrayOfObjectStateToSave);
  auto generators = Owners(saver.arrayOfGeneratorsObjects);
  auto switches = Owners(saver.arrayOfSwitcherObjects);
  auto changers = Owners(saver.arrayOfStateChangerObjects);
  auto all = Owners(saver.arrayOfAllObjects);
  auto check = [&](const char* list, const SceneObject& o, const std::set<const SceneObject*>& in) {
    if (in.count(&o) || KnownGap(kSaverGaps, scene, o.Path())) return;
    ADD_FAILURE() << Where() << ": " << o.Path() << " is missing from StateSaverAndLoader." << list;
  };
  auto once = [&](const char* list, size_t entries, size_t distinct) {
    EXPECT_EQ(entries, distinct) << Where() << ": StateSaverAndLoader." << list
                                 << " names each object once and holds no empty entry";
  };
  once("arrayOfObjectStateToSave", saver.arrayOfObjectStateToSave.size(), items.size());
  once("arrayOfGeneratorsObjects", saver.arrayOfGeneratorsObjects.size(), generators.size());
  once("arrayOfSwitcherObjects", saver.arrayOfSwitcherObjects.size(), switches.size());
  once("arrayOfStateChangerObjects", saver.arrayOfStateChangerObjects.size(), changers.size());
  once("arrayOfAllObjects", saver.arrayOfAllObjects.size(), all.size());
  for (Interactable* item : d.world.FindObjectsOfType<Interactable>(true)) {
    SceneObject& o = item->sceneObject();
    check("arrayOfObjectStateToSave", o, items);
    check("arrayOfAllObjects", o, all);
    // Wherever it may be put down, the file must be able to name the place: its areas, their points and the
    // parent it was made under.
    if (o.parent()) check("arrayOfAllObjects", *o.parent(), all);
    for (const Ref<HitShape>& shape : item->arrayOfAreasToCollideWith) {
      if (!shape) continue;
      auto* area = shape->sceneObject().GetComponent<PlacingObjectData>();
      if (!area || area->isTouchedObjectReset) continue;  // a bin sends items home
      check("arrayOfAllObjects", area->sceneObject(), all);
      if (area->isAutoGet)
        for (SceneObject* point : area->sceneObject().children()) check("arrayOfAllObjects", *point, all);
      for (const Ref<SceneObject>& point : area->arrayOfPoints)
        if (point) check("arrayOfAllObjects", *point, all);
    }
  }
  for (ObjectGenerator* g : d.world.FindObjectsOfType<ObjectGenerator>(true))
    check("arrayOfGeneratorsObjects", g->sceneObject(), generators);
  for (SwitcherObject* s : d.world.FindObjectsOfType<SwitcherObject>(true))
    check("arrayOfSwitcherObjects", s->sceneObject(), switches);
  for (StateChangerObject* s : d.world.FindObjectsOfType<StateChangerObject>(true))
    check("arrayOfStateChangerObjects", s->sceneObject(), changers);
}

TEST_P(SceneCheckTest, NothingLogsAnErrorInTheFirstTenSeconds) {
  d.log.Clear();
  d.StepSeconds(10);
  for (const LogLine& line : d.log.Lines())
    EXPECT_NE(line.level, LogLevel::Error) << Where() << ", then in " << d.world.activeSceneName() << ": "
                                           << line.text;
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SceneCheckTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace ph::test
