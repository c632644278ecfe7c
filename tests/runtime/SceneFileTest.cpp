/*
 * Builds scenes from JSON and checks both the resulting objects and the way bad input is refused.
 * AddSceneJson puts a scene straight into the world, whereas the Stage functions return a result
 * with a success flag, error texts and the staged objects, which the caller hands back through
 * DiscardStaged. Refused input must leave no object behind, so failure cases also look at the
 * object count. Error texts run from the outside in: file, object path, component or field, then
 * the reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scenefile/SceneLoader.h"
#include "tests/fuzz/SceneFuzzCheck.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

TEST(SceneFileTest, FieldsAreSetByNameAndReferencesResolveAfterTheWholeScene) {
  HeadlessDriver d;
  // In this JSON library a braced list whose elements are all pairs starting with a string becomes
  // an object, and any other list an array. That is why an array holding one object needs the
  // extra pair of braces.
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
  // A single rotation number is an angle in degrees about z, and a single scale number applies to
  // all three axes.
  EXPECT_NEAR(o->eulerAngles().z, 90, 1e-3);
  EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(p->number, 3);
  EXPECT_FLOAT_EQ(p->speed, 1.5f);  // untouched: the member's initialiser
  EXPECT_EQ(p->target.get(), d.Find("Later/Child"));
  // The path names an object, but the field holds a component, so the reference ends at the
  // HitShape found on that object.
  EXPECT_EQ(p->targetShape.get(), d.Find("Later")->GetComponent<HitShape>());
  ASSERT_EQ(p->targets.size(), 3u);
  // A null keeps its place as an empty reference, so the elements after it do not shift.
  EXPECT_EQ(p->targets[1].get(), nullptr);
  EXPECT_EQ(p->targets[2].get(), o);
  EXPECT_FALSE(d.Find("Later/Child")->activeSelf());
}

// One list of objects that must be refused. The label is used only in failure messages, and the
// list becomes the value of the scene's "objects" key.
struct BadCase {
  const char* what;
  json objects;
  const char* expected;  // a fragment of the error
};

TEST(SceneFileTest, EveryKindOfErrorNamesFileObjectAndFieldAndLeavesNothingBehind) {
  // The large whole numbers are chosen for what cutting them to 32 bits would give: 2^40 and 2^32
  // would become 0, and 2^32 + 1 would become 1. Each would then pass as an ordinary small number,
  // so the range must be checked before the value is narrowed.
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
      // Numbers that do not fit what they set are refused, never cut or wrapped round.
      {"position beyond any place",
       {{{"name", "A"}, {"position", {1e300, 0}}}},
       "object 'A': 'position': expected [x, y] or [x, y, z], element 0: expected a number from -1e+06 to 1e+06, "
       "got 1e+300"},
      {"body beyond a float",
       {{{"name", "A"}, {"position", {0, 3.5e38}}, {"components", {{{"type", "Body2D"}}}}}},
       "object 'A': 'position': expected [x, y] or [x, y, z], element 1: expected a number from -1e+06 to 1e+06"},
      {"float field beyond a float",
       {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"speed", 1e39}}}}}},
       "object 'A': Probe.speed: expected a number from -3.40282e+38 to 3.40282e+38, got 1e+39"},
      {"scale beyond any place", {{{"name", "A"}, {"scale", 1e30}}}, "object 'A': 'scale': expected a number from"},
      {"rotation beyond a float", {{{"name", "A"}, {"rotation", -1e300}}}, "object 'A': 'rotation': expected a number"},
      {"integer beyond int",
       {{{"name", "A"}, {"components", {{{"type", "SpriteView"}, {"sortingOrder", 1LL << 40}}}}}},
       "object 'A': SpriteView.sortingOrder: expected an integer from -2147483648 to 2147483647, got 1099511627776"},
      {"integer beyond int64",
       {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"number", 18446744073709551615ULL}}}}}},
       "Probe.number: expected an integer from -2147483648 to 2147483647, got 18446744073709551615"},
      {"layer mask beyond 32 bits",
       {{{"name", "A"}, {"components", {{{"type", "ItemMover"}, {"interactableLayer", 1LL << 40}}}}}},
       "object 'A': ItemMover.interactableLayer: expected an integer from -2147483648 to 2147483647"},
      {"layer index that wraps to 0",
       {{{"name", "A"}, {"layer", 1LL << 32}}},
       "object 'A': 'layer': expected a layer name or a number from 0 to 31, got 4294967296"},
      {"enumeration by a number beyond int",
       {{{"name", "A"}, {"components", {{{"type", "HitShape"}, {"shape", (1LL << 32) + 1}}}}}},
       "object 'A': HitShape.shape: expected one of Box, Circle, Polygon, got an integer"},
      {"component number beyond int",
       {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"targetShape", "A#99999999999"}}}}}},
       "object 'A': Probe.targetShape: expected 'path#N' with N a component number"},
  };
  for (const auto& c : cases) {
    // A fresh world for each case, so leftovers of one cannot hide or cause a failure in the next.
    HeadlessDriver d;
    size_t before = d.world.ObjectCount();
    auto r = StageSceneJson(d.world, {{"objects", c.objects}}, "rooms/bad.json");
    EXPECT_FALSE(r.ok) << c.what;
    ASSERT_FALSE(r.errors.empty()) << c.what;
    EXPECT_NE(r.errors[0].find("rooms/bad.json: "), std::string::npos) << r.errors[0];
    // Only the first error is compared, so the fault a case is about must be the first one
    // reported.
    EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << c.what << ": " << r.errors[0];
    EXPECT_EQ(d.world.ObjectCount(), before) << c.what;
    // Counting objects and looking at the roots are separate checks: nothing may be alive, and
    // nothing may be attached to the scene.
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
  // The reason in brackets is the system's own text for a missing file, which sets it apart from a
  // file that is there but malformed.
  r = StageSceneFile(d.world, (dir / "missing.json").string());
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.errors[0].find("cannot read the file (No such file or directory)"), std::string::npos) << r.errors[0];
  fs::remove_all(dir);
}

TEST(SceneFileTest, WhatIsNoSceneFileIsRefusedWithTheReason) {
  HeadlessDriver d;
  fs::path dir = fs::temp_directory_path() / ("playhouse-scenefile-" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder.json");
  std::ofstream(dir / "number.json") << "1e399M-";  // valid JSON up to a number no double holds
  std::ofstream(dir / "field.json") << R"({"objects": [{"name": "A", "position": [1e400, 0]}]})";
  std::ofstream(dir / "huge.json") << "{}";
  // Grows the file to 16777217 bytes, one past 16 MiB, without writing them; the added part reads
  // as zeros.
  fs::resize_file(dir / "huge.json", (size_t{16} << 20) + 1);
  // /dev/zero has no end and no useful size, so the limit has to hold while reading, not only by
  // asking for the size beforehand. The 300-letter name goes past the 255 bytes that common file
  // systems allow.
  struct Case {
    std::string file;
    const char* expected;
  } cases[] = {
      {(dir / "folder.json").string(), "cannot read the file (it is a directory)"},
      {(dir / "number.json").string(), "unreadable JSON: [json.exception.out_of_range.406] number overflow"},
      {(dir / "field.json").string(), "unreadable JSON: [json.exception.out_of_range.406] number overflow"},
      {(dir / "huge.json").string(), "cannot read the file (it is larger than 16 MiB)"},
      {"/dev/zero", "cannot read the file (it is larger than 16 MiB)"},
      {(dir / std::string(300, 'n')).string() + ".json", "cannot read the file (File name too long)"},
  };
  for (const auto& c : cases) {
    auto r = StageSceneFile(d.world, c.file);
    ASSERT_FALSE(r.ok) << c.file;
    ASSERT_EQ(r.errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" check.
    EXPECT_EQ(r.errors[0].rfind(c.file + ": ", 0), 0u) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << r.errors[0];
  }
  EXPECT_EQ(d.world.ObjectCount(), 0u);
  fs::remove_all(dir);
}

// A chain of objects, each the only child of the one before.
json Chain(int levels) {
  // The tree grows from the inside out, each round wrapping what exists as an only child. The
  // result has one object more than there are levels: Chain(2) gives three objects, the innermost
  // two levels below the root.
  json leaf = {{"name", "n"}};
  // Moving the tree into its new parent avoids copying it each round; with 50000 levels the copies
  // would grow with the square of the depth.
  for (int i = 0; i < levels; ++i) leaf = {{"name", "n"}, {"children", json::array({std::move(leaf)})}};
  return {{"objects", json::array({std::move(leaf)})}};
}

TEST(SceneFileTest, NestingIsBoundedWithAShortError) {
  HeadlessDriver d;
  // The deepest object lies exactly 100 levels below the root, the last depth allowed; 101 below
  // is the first one refused.
  auto fine = StageSceneJson(d.world, Chain(100), "deep.json");
  EXPECT_TRUE(fine.ok) << (fine.errors.empty() ? "" : fine.errors[0]);
  // Staged objects count as living in the world, so they are given back for the final count of 0
  // to hold.
  d.world.DiscardStaged(fine.roots);
  // What once overflowed the stack (and took memory by the square of the depth) is one short error.
  for (int levels : {101, 50000}) {
    auto r = StageSceneJson(d.world, Chain(levels), "deep.json");
    ASSERT_FALSE(r.ok) << levels;
    ASSERT_EQ(r.errors.size(), 1u) << levels;
    // The path is shortened to its first two and last four names, which keeps the message short
    // however deep the chain goes.
    EXPECT_NE(r.errors[0].find("deep.json: object 'n/n/.../n/n/n/n': children nested more than 100 levels deep"),
              std::string::npos)
        << r.errors[0];
  }
  EXPECT_EQ(d.world.ObjectCount(), 0u);
}

TEST(SceneFileTest, EchoedValuesAreCutAndErrorsAfterTheFiftiethAreCounted) {
  HeadlessDriver d;
  std::string huge(1 << 20, 'x');
  json components = json::array();
  components.push_back({{"type", huge}});
  // One oversized type and 48 unknown ones make 49 errors, and the unknown key in the object makes
  // 50. That is exactly the limit, so no closing count is added.
  for (int i = 0; i < 48; ++i) components.push_back({{"type", "Nope"}});
  json scene = {{"objects", {{{"name", huge}, {"components", components}, {huge, 1}}}}};
  auto r = StageSceneJson(d.world, scene, "long.json");
  ASSERT_FALSE(r.ok);
  ASSERT_EQ(r.errors.size(), 50u);
  // Object names are cut after 40 characters and echoed values after 64, each followed by the full
  // length, here 1 << 20 = 1048576 bytes.
  std::string object = "long.json: object '" + std::string(40, 'x') + "... (1048576 bytes)'";
  std::string value = std::string(64, 'x') + "... (1048576 bytes)";
  EXPECT_EQ(r.errors[0], object + ": component 0: unknown component type '" + value + "'");
  EXPECT_EQ(r.errors[49], object + ": unknown key '" + value + "'");
  for (const auto& e : r.errors) EXPECT_LT(e.size(), 300u);

  components.push_back({{"type", "Nope"}});
  components.push_back({{"type", "Nope"}});
  // Now 51 components fail and there is no unknown key: 50 errors are listed and the last line
  // counts the one left over, which makes 51 entries.
  r = StageSceneJson(d.world, {{"objects", {{{"name", "A"}, {"components", components}}}}}, "many.json");
  ASSERT_EQ(r.errors.size(), 51u);
  EXPECT_EQ(r.errors.back(), "many.json: and 1 more error");
}

// A reference starting with "@" leads into a template, a plain path to an object of the scene.
// Copying redirects the references that stay within the copied tree and leaves the others as they
// are.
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

  // Two copies are made before either is checked, so a reference pointing into the template or the
  // other copy would be found out.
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
  // The source's reference already pointed at its own child; in the new copy it must lead to the
  // new child and not back to the source.
  EXPECT_EQ(c->GetComponent<Probe>()->target.get(), c->FindChild("End"));
}

// The scene fuzzer's seeds and every input that ever failed it (tools/fuzz.sh scene).
TEST(SceneFileTest, ReplaysFuzzCorpusAndRegressions) {
  // An absolute root lets the replay find its assets from any working directory. It is put back at
  // the end because the setting outlasts this test.
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  // Scratch file handed to each check; the process id keeps runs side by side from writing to the
  // same one.
  std::string file = (fs::temp_directory_path() / ("playhouse-scene-replay-" + std::to_string(::getpid()))).string();
  int count = 0;
  for (const char* folder : {"/tests/fuzz/scene-corpus", "/tests/fuzz/scene-regressions", "/assets/scenes"}) {
    for (const auto& e : fs::directory_iterator(PLAYHOUSE_SOURCE_DIR + std::string(folder))) {
      std::ifstream in(e.path(), std::ios::binary);
      // The extra brackets round the first argument keep the line from being read as a function
      // declaration.
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // An empty string means that the check had nothing to object to; otherwise the text says
      // what went wrong.
      EXPECT_EQ(CheckSceneInput(bytes, file), "") << e.path();
      ++count;
    }
  }
  fs::remove(file);
  Assets::SetRoot("assets");
  // Without a lower bound, empty folders would let the test pass with nothing replayed.
  EXPECT_GT(count, 10);
}

TEST(SceneFileTest, ShippedScenesLoad) {
  HeadlessDriver d;
  int count = 0;
  for (const auto& e : fs::directory_iterator(PLAYHOUSE_SOURCE_DIR "/assets/scenes")) {
    if (e.path().extension() != ".json") continue;
    ++count;
    // The file is only staged, so each scene is built in full without becoming the running one.
    auto r = StageSceneFile(d.world, e.path().string());
    EXPECT_TRUE(r.ok) << e.path() << ": " << (r.errors.empty() ? "" : r.errors[0]);
    // Roots and templates come back as separate lists and both must be handed back, or every scene
    // would pile up in this one world. The comma puts both calls under the same condition.
    if (r.ok) d.world.DiscardStaged(r.roots), d.world.DiscardStaged(r.templates);
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ph::test
