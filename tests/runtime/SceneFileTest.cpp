#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scenefile/SceneLoader.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

TEST(SceneFileTest, FieldsAreSetByNameAndReferencesResolveAfterTheWholeScene) {
  HeadlessDriver d;
  json scene = {{"objects",
                 {{{"name", "Probe"},
                   {"tag", "Ground"},
                   {"layer", "InteractableObject"},
                   {"position", {1, 2, 3}},
                   {"rotation", 90},
                   {"scale", 2},
                   {"components",
                    {{{"type", "Probe"},
                      {"label", "p"},
                      {"number", 3},
                      {"target", "Later/Child"},  // defined further down
                      {"targetShape", "Later"},
                      {"targets", {"Later", nullptr, "Probe"}}}}}},
                  {{"name", "Later"},
                   {"components", {{{"type", "HitShape"}, {"shape", "Circle"}, {"radius", 2}, {"isTrigger", true}}}},
                   {"children", {{{"name", "Child"}, {"active", false}}}}}}}};
  ASSERT_TRUE(AddSceneJson(d.world, scene, "inline"));
  SceneObject* o = d.Find("Probe");
  auto* p = o->GetComponent<Probe>();
  EXPECT_EQ(o->tag, "Ground");
  EXPECT_EQ(d.world.physicsLayers.Name(o->layer), "InteractableObject");
  EXPECT_EQ(o->localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(o->eulerAngles().z, 90, 1e-3);
  EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(p->number, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);  // untouched: the member's initialiser
  EXPECT_EQ(p->target.get(), d.Find("Later/Child"));
  EXPECT_EQ(p->targetShape.get(), d.Find("Later")->GetComponent<HitShape>());
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[1].get(), nullptr);
  EXPECT_EQ(p->targets[2].get(), o);
  EXPECT_FALSE(d.Find("Later/Child")->activeSelf());
}

struct BadCase {
  const char* what;
  json objects;
  const char* expected;  // a fragment of the error
};

TEST(SceneFileTest, EveryKindOfErrorNamesFileObjectAndFieldAndLeavesNothingBehind) {
  const BadCase cases[] = {
      {"unknown type",
       {{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}},
       "object 'A': component 0: unknown component type 'Nope'"},
      {"unknown field",
       {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"nuber", 1}}}}}},
       "object 'A': Probe.nuber: unknown field"},
      {"wrong value type",
       {{{"name", "A"}, {"children", {{{"name", "B"}, {"components", {{{"type", "Probe"}, {"number", "three"}}}}}}}}},
       "object 'A/B': Probe.number: expected an integer, got a string"},
      {"wrong enum",
       {{{"name", "A"}, {"components", {{{"type", "HitShape"}, {"shape", "Star"}}}}}},
       "object 'A': HitShape.shape: expected one of Box, Circle, Polygon"},
      {"dangling reference",
       {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"target", "Nowhere/X"}}}}}},
       "object 'A': Probe.target: no object at 'Nowhere/X'"},
      {"reference of the wrong type",
       {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"targetShape", "A"}}}}}},
       "object 'A': Probe.targetShape: object 'A' has no HitShape"},
      {"element error",
       {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"targets", {"A", 5}}}}}}},
       "Probe.targets: element 1: expected an object path or null, got an integer"},
      {"unknown object key", {{{"name", "A"}, {"colour", "red"}}}, "object 'A': unknown key 'colour'"},
      {"bad transform",
       {{{"name", "A"}, {"position", {1, "x"}}}},
       "object 'A': 'position': expected [x, y] or [x, y, z], element 1 is a string"},
      {"missing name", {{{"tag", "x"}}}, "missing string 'name'"},
  };
  for (const auto& c : cases) {
    HeadlessDriver d;
    size_t before = d.world.ObjectCount();
    auto r = StageSceneJson(d.world, {{"objects", c.objects}}, "rooms/bad.json");
    EXPECT_FALSE(r.ok) << c.what;
    ASSERT_FALSE(r.errors.empty()) << c.what;
    EXPECT_NE(r.errors[0].find("rooms/bad.json: "), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << c.what << ": " << r.errors[0];
    EXPECT_EQ(d.world.ObjectCount(), before) << c.what;
    EXPECT_TRUE(d.world.roots().empty()) << c.what;
  }
}

TEST(SceneFileTest, SyntaxErrorsAndMissingFilesAreReportedNotFatal) {
  HeadlessDriver d;
  fs::path dir = fs::temp_directory_path() / "playhouse-scenefile-test";
  fs::create_directories(dir);
  std::ofstream(dir / "broken.json") << "{ \"objects\": [ { \"name\": \"A\" ";
  auto r = StageSceneFile(d.world, (dir / "broken.json").string());
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.errors[0].find("broken.json: JSON syntax error"), std::string::npos) << r.errors[0];
  r = StageSceneFile(d.world, (dir / "missing.json").string());
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.errors[0].find("cannot open"), std::string::npos);
  fs::remove_all(dir);
}

TEST(SceneFileTest, TemplateCopyPointsItsInternalReferencesIntoTheCopy) {
  HeadlessDriver d;
  json scene = {{"templates",
                 {{{"name", "Thread"},
                   {"components",
                    {{{"type", "Probe"},
                      {"label", "thread"},
                      {"target", "@Thread/End"},
                      {"targets", {"@Thread/Start", "Anchor"}}}}},
                   {"children", {{{"name", "Start"}}, {{"name", "End"}, {"components", {{{"type", "HitShape"}}}}}}}}}},
                {"objects", {{{"name", "Anchor"}}}}};
  ASSERT_TRUE(AddSceneJson(d.world, scene, "inline"));
  SceneObject* tmpl = d.world.FindTemplate("Thread");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(d.Find("Thread"), nullptr);  // not in the scene

  SceneObject* a = d.world.Instantiate(*tmpl);
  SceneObject* b = d.world.Instantiate(*tmpl, {3, 0, 0}, Quat::Identity());
  for (SceneObject* copy : {a, b}) {
    auto* p = copy->GetComponent<Probe>();
    EXPECT_EQ(p->label, "thread");
    EXPECT_EQ(p->target.get(), copy->FindChild("End"));
    EXPECT_EQ(p->targets[0].get(), copy->FindChild("Start"));
    EXPECT_EQ(p->targets[1].get(), d.Find("Anchor"));  // outside the copy: unchanged
  }
  EXPECT_NE(a->FindChild("End"), b->FindChild("End"));
  EXPECT_EQ(b->position(), Vec3(3, 0, 0));
  // A copy of a live object works the same way.
  SceneObject* c = d.world.Instantiate(*a);
  EXPECT_EQ(c->GetComponent<Probe>()->target.get(), c->FindChild("End"));
}

TEST(SceneFileTest, ShippedScenesLoad) {
  HeadlessDriver d;
  int count = 0;
  for (const auto& e : fs::directory_iterator(PLAYHOUSE_SOURCE_DIR "/assets/scenes")) {
    if (e.path().extension() != ".json") continue;
    ++count;
    auto r = StageSceneFile(d.world, e.path().string());
    EXPECT_TRUE(r.ok) << e.path() << ": " << (r.errors.empty() ? "" : r.errors[0]);
    if (r.ok) d.world.DiscardStaged(r.roots), d.world.DiscardStaged(r.templates);
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ph::test
