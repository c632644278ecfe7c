/*
 * Pins down the order in which a world calls its components: Created and Enabled as an object
 * comes in, Started once before its first Frame, then Disabled and Destroyed as it goes. Scenes
 * are mostly built from JSON, each Probe writes its label and the callback into a shared Journal,
 * and the tests compare that with the expected list. Clearing the Journal leaves only what the
 * next step or scene change adds. The onFrame and onDisable hooks let a test activate, copy or
 * destroy objects in the middle of a callback.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessDriver.h"
#include "platform/scene/RunStatic.h"
#include "platform/scenefile/SceneLoader.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {

// A singleton as the game writes them: the first copy stays across scenes, a later one removes itself at once.
class OnlyOne : public Behaviour {
  PH_COMPONENT_TYPE(OnlyOne)
 public:
  // A Ref turns false when its object is destroyed, as b does in a test below, so an instance that
  // has gone does not keep out a new one.
  static Ref<OnlyOne> instance;
  void OnCreated() override {
    if (instance) {
      world().Destroy(&sceneObject());
      return;
    }
    instance = this;
    world().DontDestroyOnLoad(&sceneObject());
  }
};
PH_DEFINE_COMPONENT(OnlyOne, Behaviour)
PH_RUN_STATIC(Ref<OnlyOne>, OnlyOne::instance);

namespace {

using json = nlohmann::json;
using Lines = std::vector<std::string>;

json ProbeObject(const std::string& name, bool active = true, json children = json::array()) {
  // In nlohmann::json a braced list of pairs that begin with a string becomes an object; the extra
  // braces make components an array of one. The label equals the name, so JournalOf(name) finds
  // the object's lines.
  return {{"name", name},
          {"active", active},
          {"components", {{{"type", "Probe"}, {"label", name}}}},
          {"children", children}};
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  void Load(const json& scene) { ASSERT_TRUE(AddSceneJson(d.world, scene, "test scene")); }
  Probe* P(const std::string& path) { return d.Find(path)->GetComponent<Probe>(); }
  HeadlessDriver d;
};

TEST_F(LifecycleTest, SceneObjectsAreCreatedInFileOrderAndStartBeforeTheirFirstFrame) {
  Load({{"objects", {ProbeObject("A", true, json::array({ProbeObject("A1")})), ProbeObject("B")}}});
  // Each object is created and enabled before the next one, parents before children. The step then
  // starts all three before the first Frame of any.
  EXPECT_EQ(Journal(), (Lines{"A:Created", "A:Enabled", "A1:Created", "A1:Enabled", "B:Created", "B:Enabled"}));
  Journal().clear();
  d.Step();
  EXPECT_EQ(Journal(), (Lines{"A:Started", "A1:Started", "B:Started", "A:Frame", "A1:Frame", "B:Frame"}));
  Journal().clear();
  d.Step();
  EXPECT_EQ(Journal(), (Lines{"A:Frame", "A1:Frame", "B:Frame"}));
}

TEST_F(LifecycleTest, AnObjectActivatedLaterIsCreatedThenAndStartsOnce) {
  Load({{"objects", {ProbeObject("A"), ProbeObject("Late", false, json::array({ProbeObject("Child")}))}}});
  d.Step(2);
  EXPECT_TRUE(JournalOf("Late").empty());
  EXPECT_TRUE(JournalOf("Child").empty());

  P("A")->onFrame = [this](Probe&) { d.Find("Late")->SetActive(true); };
  d.Step();
  // Cleared, or A would switch Late on again in each later frame.
  P("A")->onFrame = nullptr;
  EXPECT_EQ(JournalOf("Late"), (Lines{"Created", "Enabled"}));  // activated during a frame: no frame yet
  EXPECT_EQ(JournalOf("Child"), (Lines{"Created", "Enabled"}));
  d.Step();
  EXPECT_EQ(JournalOf("Late"), (Lines{"Created", "Enabled", "Started", "Frame"}));

  d.Find("Late")->SetActive(false);
  d.Find("Late")->SetActive(true);
  d.Step();
  // Switching off and on again adds Disabled and Enabled but no second Created or Started, and the
  // child goes along with its parent.
  EXPECT_EQ(JournalOf("Late"), (Lines{"Created", "Enabled", "Started", "Frame", "Disabled", "Enabled", "Frame"}));
  EXPECT_EQ(JournalOf("Child"), (Lines{"Created", "Enabled", "Started", "Frame", "Disabled", "Enabled", "Frame"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledUntilEnabled) {
  json obj = {{"name", "A"}, {"components", {{{"type", "Probe"}, {"label", "A"}, {"enabled", false}}}}};
  Load({{"objects", {obj}}});
  d.Step();
  // Created depends on the object being active; Enabled and Started need the component to be
  // enabled too.
  EXPECT_EQ(JournalOf("A"), (Lines{"Created"}));
  P("A")->SetEnabled(true);
  d.Step();
  EXPECT_EQ(JournalOf("A"), (Lines{"Created", "Enabled", "Started", "Frame"}));
}

TEST_F(LifecycleTest, DestroyDuringAFrameTakesEffectAtItsEnd) {
  Load({{"objects", {ProbeObject("A"), ProbeObject("B", true, json::array({ProbeObject("B1")}))}}});
  d.Step();
  Journal().clear();
  Ref<SceneObject> b = d.Find("B");
  P("A")->onFrame = [&](Probe&) {
    d.world.Destroy(b.get());
    d.world.Destroy(b.get());  // twice is harmless
  };
  d.Step();
  // B still runs this frame; it is destroyed afterwards, its child with it.
  EXPECT_EQ(Journal(),
            (Lines{"A:Frame", "B:Frame", "B1:Frame", "B:Disabled", "B1:Disabled", "B:Destroyed", "B1:Destroyed"}));
  EXPECT_FALSE(b);
  EXPECT_EQ(d.Find("B"), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyingItselfInsideItsOwnCallbackIsSafe) {
  Load({{"objects", {ProbeObject("A"), ProbeObject("B")}}});
  // A goes in the middle of the walk over the frame's components; the walk must still reach B in
  // this step and in the next.
  P("A")->onFrame = [&](Probe& self) { d.world.DestroyImmediate(&self.sceneObject()); };
  d.Step();
  EXPECT_EQ(JournalOf("A"), (Lines{"Created", "Enabled", "Started", "Frame", "Disabled", "Destroyed"}));
  EXPECT_EQ(JournalOf("B"), (Lines{"Created", "Enabled", "Started", "Frame"}));
  d.Step();
  EXPECT_EQ(JournalOf("B").back(), "Frame");
}

TEST_F(LifecycleTest, ASecondCopyRemovingItselfWhileItsSceneLoadsLeavesTheRestIntact) {
  // OnlyOne stands before Probe, so the second copy removes itself before the Probe beside it is
  // created. In the other order the journal would hold a Created for Single.
  json single = {{"name", "Single"},
                 {"components", {{{"type", "OnlyOne"}}, {{"type", "Probe"}, {"label", "Single"}}}},
                 {"children", {ProbeObject("Inside")}}};
  json scene = {{"objects", {ProbeObject("Before"), single, ProbeObject("After")}}};
  d.world.RegisterScene("Next", [&](World& w) { ASSERT_TRUE(AddSceneJson(w, scene, "next")); });
  Load(scene);
  SceneObject* first = d.Find("Single");
  d.Step();
  Journal().clear();
  // Before and After leave with the old scene and come anew with the next one. The first Single,
  // kept by DontDestroyOnLoad, hears nothing, and the pointer first stays valid.
  d.world.LoadScene("Next");
  EXPECT_EQ(JournalOf("Inside"), Lines{}) << "neither copy's child hears anything";
  EXPECT_EQ(JournalOf("After"), (Lines{"Disabled", "Destroyed", "Created", "Enabled"}));
  EXPECT_EQ(JournalOf("Before"), (Lines{"Disabled", "Destroyed", "Created", "Enabled"}));
  EXPECT_EQ(JournalOf("Single"), Lines{}) << "the second copy went before its other components were created";
  EXPECT_EQ(OnlyOne::instance->sceneObject().name, "Single");
  EXPECT_EQ(&OnlyOne::instance->sceneObject(), first);
  d.Step(2);
  EXPECT_EQ(d.world.FindObjectsOfType<OnlyOne>().size(), 1u);
}

// Found by the soak: a character's thread, a root of its own, destroyed by the character as the scene went.
TEST_F(LifecycleTest, ABehaviourDestroyingALaterRootAsItsSceneGoesLeavesTheChangeWhole) {
  json scene = {{"objects", {ProbeObject("Holder"), ProbeObject("Thread"), ProbeObject("After")}}};
  d.world.RegisterScene("Next", [](World& w) { w.CreateObject("Next Room"); });
  Load(scene);
  d.Step();
  // Holder is disabled while the old scene is being taken down, and Thread, a later root, is due
  // to go anyway: it must not be torn down twice, nor After skipped.
  P("Holder")->onDisable = [&](Probe&) { d.world.Destroy(d.Find("Thread")); };
  Journal().clear();
  d.world.LoadScene("Next");
  EXPECT_EQ(JournalOf("Thread"), (Lines{"Disabled", "Destroyed"})) << "once";
  EXPECT_EQ(JournalOf("After"), (Lines{"Disabled", "Destroyed"}));
  ASSERT_EQ(d.world.roots().size(), 1u);
  EXPECT_EQ(d.world.roots()[0]->name, "Next Room");
}

// The same when the game ends and its world goes.
TEST(LifecycleTeardownTest, ABehaviourDestroyingALaterRootAsTheWorldGoesLeavesTheTeardownWhole) {
  Journal().clear();
  {
    // The block ends the driver and its world before the checks. That is why this test has no
    // fixture, whose driver would live on past them.
    HeadlessDriver d;
    SceneObject* holder = d.world.CreateObject("Holder");
    auto* probe = holder->AddComponent<Probe>();
    probe->label = "Holder";
    SceneObject* thread = d.world.CreateObject("Thread");
    thread->AddComponent<Probe>()->label = "Thread";
    d.world.CreateObject("After")->AddComponent<Probe>()->label = "After";
    d.Step();
    probe->onDisable = [&d, thread](Probe&) { d.world.Destroy(thread); };
    // Last in the block, so the journal holds only what the teardown writes.
    Journal().clear();
  }
  EXPECT_EQ(JournalOf("Thread"), (Lines{"Disabled", "Destroyed"})) << "once";
  EXPECT_EQ(JournalOf("After"), (Lines{"Disabled", "Destroyed"}));
}

TEST_F(LifecycleTest, CopyOfATemplateRunsItsOwnLifecycleAndStartsNextFrame) {
  Load({{"templates", {ProbeObject("T", true, json::array({ProbeObject("T1")}))}},
        {"objects", {ProbeObject("Spawner")}}});
  d.Step();
  EXPECT_TRUE(JournalOf("T").empty());  // a template never runs
  SceneObject* tmpl = d.world.FindTemplate("T");
  ASSERT_NE(tmpl, nullptr);
  SceneObject* copy = nullptr;
  P("Spawner")->onFrame = [&](Probe&) {
    if (!copy) copy = d.world.Instantiate(*tmpl);
  };
  Journal().clear();
  d.Step();
  // The copy is created inside Spawner's frame but gets no Frame in that step; in the next it is
  // started before any Frame and runs after Spawner.
  EXPECT_EQ(Journal(), (Lines{"Spawner:Frame", "T:Created", "T:Enabled", "T1:Created", "T1:Enabled"}));
  Journal().clear();
  d.Step();
  EXPECT_EQ(Journal(), (Lines{"T:Started", "T1:Started", "Spawner:Frame", "T:Frame", "T1:Frame"}));
  EXPECT_EQ(d.Find("T"), copy);  // the copy is part of the scene; the template is not
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeIsCreatedAtOnce) {
  SceneObject* o = d.world.CreateObject("Made");
  auto* p = o->AddComponent<Probe>();
  EXPECT_EQ(p->number, 7);  // defaults from the field table
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  // The label is still empty, since Created and Enabled run inside AddComponent, before the caller
  // could set one.
  EXPECT_EQ(Journal(), (Lines{":Created", ":Enabled"}));
  d.Step();
  EXPECT_EQ(Journal(), (Lines{":Created", ":Enabled", ":Started", ":Frame"}));
}

}  // namespace
}  // namespace ph::test
