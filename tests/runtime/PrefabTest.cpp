/*
 * Loads scenes whose objects come from prefab files and checks what each instance ends up with, or
 * which error is reported. The files are written into a TempAssets folder first, and the scenes
 * that name them are given inline. One test loads a scene into the world and follows the
 * references between its objects; the other only stages scenes and searches the messages that come
 * back. Both build on kCorner, whose references point into the instance, out to the room and to a
 * template.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessDriver.h"
#include "platform/scenefile/SceneLoader.h"
#include "tests/runtime/TestComponents.h"
#include "tests/support/TempAssets.h"

namespace ph::test {
namespace {

using json = nlohmann::json;

// A corner with a probe that points at its own child and at the room outside, and a template of its own.
const char* kCorner = R"({
  "object": {
    "name": "Corner", "position": [1, 0],
    "components": [{"type": "Probe", "label": "corner", "target": "./Tap", "targets": [".", "./Tap/Spout", "Room"]}],
    "children": [{"name": "Tap", "children": [{"name": "Spout"}]},
                 {"name": "Seed", "components": [{"type": "Probe", "target": "@Drop"}]}]
  },
  "templates": [{"name": "Drop", "components": [{"type": "Probe", "label": "drop"}]}]
})";

TEST(PrefabTest, InstancesGetTheirOwnPartsOverridesAndOneCopyOfTheirTemplates) {
  TempAssets assets;
  assets.Write("prefabs/corner.json", kCorner);
  HeadlessDriver d;
  // The second instance overrides what it names: name, position and active replace the prefab's
  // values, set leads from a path inside the instance ("" is its root) to a component and its
  // fields, and children are added to those it has.
  json scene = json::parse(R"({"objects": [
    {"name": "Room", "children": [
      {"prefab": "prefabs/corner.json"},
      {"prefab": "prefabs/corner.json", "name": "Other", "position": [5, 2], "active": false,
       "set": {"": {"Probe": {"number": 3}}, "Seed": {"Probe": {"label": "seed"}}},
       "children": [{"name": "Extra"}]}
    ]}]})");
  ASSERT_TRUE(AddSceneJson(d.world, scene, "inline"));

  auto* first = d.Find("Room/Corner")->GetComponent<Probe>();
  EXPECT_EQ(first->target.get(), d.Find("Room/Corner/Tap"));
  ASSERT_EQ(first->targets.size(), 3u);
  // Three ways to point: "." is the instance's own root, "./" begins a path below it, and a bare
  // path names an object of the scene around it.
  EXPECT_EQ(first->targets[0].get(), d.Find("Room/Corner"));
  EXPECT_EQ(first->targets[1].get(), d.Find("Room/Corner/Tap/Spout"));
  EXPECT_EQ(first->targets[2].get(), d.Find("Room"));
  EXPECT_EQ(first->number, 7);
  EXPECT_EQ(d.Find("Room/Corner")->localPosition(), Vec3(1, 0, 0));

  SceneObject* other = d.world.FindByPath("Room/Other");
  ASSERT_NE(other, nullptr);
  auto* second = other->GetComponent<Probe>();
  EXPECT_EQ(second->target.get(), other->FindDescendant("Tap"));  // its own tap, not the first corner's
  EXPECT_EQ(second->number, 3);
  EXPECT_EQ(other->localPosition(), Vec3(5, 2, 0));
  EXPECT_FALSE(other->activeSelf());
  EXPECT_NE(other->FindDescendant("Extra"), nullptr);
  EXPECT_EQ(other->FindDescendant("Seed")->GetComponent<Probe>()->label, "seed");

  // Both instances bring the template Drop from the same file, and it is kept once for both.
  ASSERT_EQ(d.world.templates().size(), 1u);
  EXPECT_EQ(d.Find("Room/Corner/Seed")->GetComponent<Probe>()->target.get(), d.world.templates()[0]);
}

TEST(PrefabTest, BadPrefabsAreReportedWithTheFileAndTheObject) {
  TempAssets assets;
  assets.Write("prefabs/corner.json", kCorner);
  assets.Write("prefabs/loop.json", R"({"object": {"name": "Loop", "children": [{"prefab": "prefabs/loop.json"}]}})");
  assets.Write("prefabs/broken.json", R"({"object": {"name": "B", "components": [{"type": "Nope"}]}})");
  // Its Drop collides with the one from corner.json when a scene uses both files, as the last part
  // does. Two files may not define the same template name, while one file used twice may.
  assets.Write("prefabs/clash.json", R"({"object": {"name": "C"}, "templates": [{"name": "Drop"}]})");
  assets.Write("prefabs/junk.json", R"({"objects": []})");
  struct Case {
    json entry;
    const char* expected;
  } cases[] = {
      {{{"prefab", "prefabs/missing.json"}}, "prefab 'prefabs/missing.json': cannot read"},
      {{{"prefab", "prefabs/loop.json"}}, "includes itself"},
      {{{"prefab", "prefabs/broken.json"}},
       "object 'B' (prefab 'prefabs/broken.json'): component 0: unknown component type"},
      {{{"prefab", "prefabs/junk.json"}}, "prefab 'prefabs/junk.json': expected {\"object\""},
      {{{"prefab", 3}}, "'prefab': expected a file name"},
      {{{"prefab", "prefabs/corner.json"}, {"set", {{"Nowhere", {{"Probe", {{"number", 1}}}}}}}},
       "no object 'Nowhere'"},
      {{{"prefab", "prefabs/corner.json"}, {"set", {{"Tap", {{"Probe", {{"number", 1}}}}}}}},
       "has no component 'Probe'"},
  };
  // Each entry gets a fresh world. The messages are joined before the search, so the expected
  // fragment may be in any of them.
  for (const auto& c : cases) {
    HeadlessDriver d;
    auto r = StageSceneJson(d.world, {{"objects", {c.entry}}}, "inline");
    ASSERT_FALSE(r.ok) << c.entry.dump();
    std::string all;
    for (const auto& e : r.errors) all += e + "\n";
    EXPECT_NE(all.find(c.expected), std::string::npos) << all;
  }
  HeadlessDriver d;
  auto r = StageSceneJson(
      d.world, {{"objects", {{{"prefab", "prefabs/corner.json"}}, {{"prefab", "prefabs/clash.json"}}}}}, "inline");
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.errors[0].find("template 'Drop' is also defined by prefab 'prefabs/corner.json'"), std::string::npos)
      << r.errors[0];
}

}  // namespace
}  // namespace ph::test
