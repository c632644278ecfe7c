#include <gtest/gtest.h>

#include <set>

#include "platform/headless/HeadlessDriver.h"
#include "platform/scene/Fields.h"
#include "platform/scenefile/SceneLoader.h"

namespace ph::test {
namespace {

using json = nlohmann::json;

// A field's default is written once, as its member initialiser: a component that a scene file names without
// setting anything, and a copy of it, describe themselves exactly as a default-constructed one does.
TEST(FieldTableTest, EveryComponentLoadedOrCopiedWithoutFieldsHasItsClassDefaults) {
  std::set<std::string> walked;
  for (const TypeInfo* type : TypeRegistry::All()) {
    if (!type->create) continue;
    SCOPED_TRACE(type->name);
    HeadlessDriver d;
    json scene = {{"templates", {{{"name", "Bare"}, {"components", {{{"type", type->name}}}}}}}};
    SceneLoadResult staged = StageSceneJson(d.world, scene, "bare.json");
    ASSERT_TRUE(staged.ok) << (staged.errors.empty() ? "" : staged.errors[0]);
    d.world.CommitStaged(staged.roots, staged.templates);  // templates: nothing of them runs
    SceneObject* loaded = d.world.FindTemplate("Bare");
    ASSERT_NE(loaded, nullptr);
    SceneObject* copy = d.world.Instantiate(*loaded, loaded);  // below a template: inert too

    json expected = DescribeComponent(*type->create());
    EXPECT_EQ(DescribeComponent(*loaded->components().at(0)), expected) << "loaded";
    EXPECT_EQ(DescribeComponent(*copy->components().at(0)), expected) << "copied";
    walked.insert(type->name);
  }
  // The walk sees the platform's, the game's and the tests' components alike.
  for (const char* name :
       {"SpriteView", "SkinnedSpriteView", "HitShape", "Interactable", "ItemMover", "DemoWave", "Probe"})
    EXPECT_TRUE(walked.count(name)) << name;
}

}  // namespace
}  // namespace ph::test
