/*
 * Plays a scripted walk through the rooms of a house without drawing and checks the state
 * snapshots taken on the way. WalkTheHouse steps the world and files a snapshot under each mark;
 * once the walk is over, the test reads them through Object, Component and Count. It checks the
 * rooms on arrival first, then the stages of one change of room, from the bedroom's open door to
 * the covered washroom.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/script/InputScript.h"
#include "platform/state/StateSnapshot.h"
#include "progress/PreferenceKeys.h"

namespace ph::test {
namespace {

using json = nlohmann::json;

json Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"])
    if (o["path"] == path) return o;
  return json();
}

// A null object, as Object returns for an unknown path, gives null again, so comparing "a" with 0
// fails for a missing fader instead of passing.
json Component(const json& object, const std::string& type) {
  if (object.is_object())
    for (const json& c : object["components"])
      if (c["type"] == type) return c;
  return json();
}

// Finds duplicates, which Object would hide by stopping at the first match.
int Count(const json& state, const std::string& path) {
  int n = 0;
  for (const json& o : state["objects"]) n += o["path"] == path;
  return n;
}

// tools/scripts/house-walk.txt played into the shipped rooms as the game plays it headless (without drawing, to
// be quick): a state snapshot at every mark of the script.
std::map<std::string, json> WalkTheHouse(HeadlessDriver& d) {
  std::map<std::string, json> marks;
  InputScript script;
  EXPECT_TRUE(script.LoadFile(PLAYHOUSE_SOURCE_DIR "/tools/scripts/house-walk.txt"));
  // The limit of 7200 frames, two minutes at 60 a second, ends a script that never finishes; the
  // check after the loop then fails.
  for (long frame = 0; !script.finished() && frame < 60 * 120; ++frame) {
    InputScript::FrameActions actions = script.BeginFrame(d.world);
    d.Step();
    // Taken after the step, so the snapshot includes what that frame did; a label used twice keeps
    // the later one.
    for (const std::string& label : actions.screenshots) marks[label] = StateSnapshot(d.world);
  }
  EXPECT_TRUE(script.finished());
  return marks;
}

TEST(HouseWalkTest, TheHouseIsWalkableEndToEndBothWaysWithOneMusicAndTheFadeOverEveryChange) {
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  HeadlessDriver d;
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  PreferencesStore::Shared().SetInt(PreferenceKeys::BathroomOfHouse1, 1);  // unlocked by an ad on an earlier day
  ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
  std::map<std::string, json> marks = WalkTheHouse(d);

  const std::map<std::string, std::string> rooms = {
      {"bedroom", "3. Bedroom Scene"},     {"washroom", "4. Washroom Scene"},     {"bedroom-again", "3. Bedroom Scene"},
      {"kitchen", "5. Kitchen Scene"},     {"lounge", "6. Lounge Scene"},         {"lawn", "7. Lawn Scene"},
      {"lounge-again", "6. Lounge Scene"}, {"kitchen-again", "5. Kitchen Scene"}, {"bedroom-home", "3. Bedroom Scene"}};
  for (const auto& [mark, scene] : rooms) {
    // Checked before the lookup, as marks[mark] would insert a null entry for a label never
    // reached.
    ASSERT_TRUE(marks.count(mark)) << mark;
    const json& state = marks[mark];
    EXPECT_EQ(state["scene"], scene) << mark;
    EXPECT_EQ(Component(Object(state, "ScreenFader"), "ScreenFader")["a"], 0) << mark << ": clear once arrived";
    EXPECT_EQ(Count(state, "BGMusic"), 1) << mark << ": one music";
    EXPECT_EQ(state["statics"]["MainScene.BgMusic"], "BGMusic") << mark;
  }

  // Leaving: the door opens, the screen covers, the loading screen fills, the next room arrives covered.
  json open = marks["bathroom-door-open"];
  EXPECT_TRUE(Object(open, "BathroomDoor/DoorOpen")["activeSelf"]);
  EXPECT_EQ(Component(Object(open, "BathroomDoor"), "DoorScript")["stop"], true);
  EXPECT_EQ(Component(Object(open, "ScreenFader"), "ScreenFader")["a"], 0);
  json covering = marks["covering"];
  EXPECT_EQ(covering["scene"], "3. Bedroom Scene");
  // Caught midway through the fade: 0 is clear and a finished cover would exceed 0.7, while the
  // bedroom is still the active scene.
  float cover = Component(Object(covering, "ScreenFader"), "ScreenFader")["a"];
  EXPECT_GT(cover, 0.3f);
  EXPECT_LT(cover, 0.7f);
  EXPECT_EQ(covering["statics"]["GameManager.stateSaved"], true);
  json loading = marks["loading"];
  EXPECT_EQ(loading["scene"], "LoadingScene");
  // One below the number in the scene's name: 3 leads to "4. Washroom Scene".
  EXPECT_EQ(loading["statics"]["LoadingScene.SceneNumber"], 3);
  EXPECT_EQ(Count(loading, "BGMusic"), 1) << "the bedroom's music plays on";
  EXPECT_GT(Component(Object(loading, "Loading"), "LoadingScene")["resultant"].get<float>(), 0.2f);
  json arriving = marks["washroom-arriving"];
  EXPECT_EQ(arriving["scene"], "4. Washroom Scene");
  EXPECT_GT(Component(Object(arriving, "ScreenFader"), "ScreenFader")["a"].get<float>(), 0.8f) << "arrives covered";
  Assets::SetRoot("assets");
}

}  // namespace
}  // namespace ph::test
