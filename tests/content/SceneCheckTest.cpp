// Every shipped scene, in each house it serves, checked as the player would get it: it loads whole, what it
// draws and plays is there, every item can be picked where it is drawn, its room saver knows every saveable
// object, and nothing logs an error in its first ten seconds. New scenes in assets/scenes are checked alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A box in the item's own frame, so a turned item is measured along its own length.
struct Box {
  bool any = false;
  Vec2 lo, hi;
  void Take(Vec2 p) {
    lo = any ? Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)} : p;
    hi = any ? Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)} : p;
    any = true;
  }
};

// What an item draws: its own sprites and those below it that belong to it (not to another item or an area
// placed on it), shown ones only.
Box DrawnBox(SceneObject& item) {
  Box box;
  auto take = [&](const SceneObject& o, Vec2 min, Vec2 max) {
    if (max.x <= min.x || max.y <= min.y) return;
    for (Vec2 corner : {min, max, Vec2{min.x, max.y}, Vec2{max.x, min.y}}) {
      Vec3 local = item.InverseTransformPoint(o.TransformPoint({corner.x, corner.y, 0}));
      box.Take({local.x, local.y});
    }
  };
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (&o != &item && (!o.activeSelf() || o.GetComponent<Interactable>() || o.GetComponent<PlacingObjectData>()))
      return;
    for (SpriteView* s : o.GetComponents<SpriteView>())
      if (s->enabled() && s->sprite && !s->isMask && s->color.a > 0) {
        Vec2 min, max;
        s->LocalRect(min, max);
        take(o, min, max);
      }
    for (SkinnedSpriteView* s : o.GetComponents<SkinnedSpriteView>())
      if (s->enabled() && s->sprite && s->color.a > 0) {
        Bounds b = s->bounds();  // skinned parts bend: their world box, brought into the item's frame
        Vec3 a = o.InverseTransformPoint(b.min()), c = o.InverseTransformPoint(b.max());
        take(o, {std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)});
      }
    for (SceneObject* child : o.children()) walk(*child);
  };
  walk(item);
  return box;
}

// Where a finger picks the item: its own shapes, in its own frame.
Box TouchBox(SceneObject& item) {
  Box box;
  for (HitShape* h : item.GetComponents<HitShape>()) {
    if (h->shape == ShapeKind::Circle) {
      box.Take(h->offset - Vec2{h->radius, h->radius});
      box.Take(h->offset + Vec2{h->radius, h->radius});
    } else if (h->shape == ShapeKind::Box) {
      box.Take(h->offset - h->size * 0.5f);
      box.Take(h->offset + h->size * 0.5f);
    } else {
      for (Vec2 p : h->points) box.Take(p + h->offset);
    }
  }
  return box;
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
  }
  void TearDown() override { Assets::SetRoot("assets"); }

  std::string Where() const { return GetParam().scene + " (house " + std::to_string(GetParam().house + 1) + ")"; }

  HeadlessDriver d;
  bool loaded = false;
};

// The loader refuses a file with a reference it cannot resolve; a missing asset only warns, so look for both.
TEST_P(SceneCheckTest, LoadsWholeWithEveryReferenceAndAsset) {
  d.Step();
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
  d.Step();
  for (Interactable* item : d.world.FindObjectsOfType<Interactable>(true)) {
    SceneObject& o = item->sceneObject();
    Box drawn = DrawnBox(o);
    if (!drawn.any) continue;  // nothing drawn, nothing to miss
    if (KnownGap(kTouchAreaGaps, GetParam().scene, o.Path())) continue;
    Box touch = TouchBox(o);
    ASSERT_TRUE(touch.any) << Where() << ": " << o.Path() << " draws but has no touch area";
    // The art's rectangle has a transparent margin (a tenth or so of its size), and a fingertip is about a
    // tenth of a unit wide: the area may stop that much short of the rectangle's edges.
    Vec3 scale = o.lossyScale();
    auto Slack = [](float extent, float scale) {
      return std::max(0.15f / std::max(std::fabs(scale), 1e-3f), 0.12f * extent);
    };
    Vec2 slack{Slack(drawn.hi.x - drawn.lo.x, scale.x), Slack(drawn.hi.y - drawn.lo.y, scale.y)};
    EXPECT_TRUE(touch.lo.x <= drawn.lo.x + slack.x && touch.lo.y <= drawn.lo.y + slack.y &&
                touch.hi.x >= drawn.hi.x - slack.x && touch.hi.y >= drawn.hi.y - slack.y)
        << Where() << ": " << o.Path() << " draws [" << drawn.lo.x << ", " << drawn.lo.y << "] - [" << drawn.hi.x
        << ", " << drawn.hi.y << "] in its own frame, is picked in [" << touch.lo.x << ", " << touch.lo.y << "] - ["
        << touch.hi.x << ", " << touch.hi.y << "]";
  }
}

// As the scene was made, before anything starts: what the game makes at run time (the dispensers' sheets, the
// seeds) is not the saver's.
TEST_P(SceneCheckTest, TheRoomSaverListsEverySaveableObject) {
  const std::string& scene = GetParam().scene;
  std::vector<StateSaverAndLoader*> savers = d.world.FindObjectsOfType<StateSaverAndLoader>(true);
  if (!content::IsRoom(scene)) {
    EXPECT_TRUE(savers.empty()) << Where() << ": only rooms are saved";
    return;
  }
  if (savers.empty() && KnownGap(kRoomsWithoutSaver, scene, ""))
    GTEST_SKIP() << KnownGapReason(kRoomsWithoutSaver, scene, "");
  ASSERT_EQ(savers.size(), 1u) << Where() << ": one room saver";
  StateSaverAndLoader& saver = *savers[0];

  auto items = Owners(saver.arrayOfObjectStateToSave);
  auto generators = Owners(saver.arrayOfGeneratorsObjects);
  auto switches = Owners(saver.arrayOfSwitcherObjects);
  auto changers = Owners(saver.arrayOfStateChangerObjects);
  auto all = Owners(saver.arrayOfAllObjects);
  std::set<std::string> missing;
  auto check = [&](const char* list, const SceneObject& o, const std::set<const SceneObject*>& in) {
    if (!in.count(&o) && !KnownGap(kSaverGaps, scene, o.Path())) missing.insert(o.Path() + " is missing from " + list);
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
  for (const std::string& m : missing) ADD_FAILURE() << Where() << ": " << m << " of its StateSaverAndLoader";
}

TEST_P(SceneCheckTest, NothingLogsAnErrorInTheFirstTenSeconds) {
  d.log.Clear();
  d.StepSeconds(10);
  for (const LogLine& line : d.log.Lines())
    EXPECT_NE(line.level, LogLevel::Error) << Where() << ", then in " << d.world.activeSceneName() << ": " << line.text;
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SceneCheckTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace ph::test
