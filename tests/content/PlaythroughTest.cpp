// tools/scripts/playthrough.txt, the whole game played from a first launch, as `playhouse --headless --script`
// plays it (without drawing, to be quick), with a state snapshot at every mark telling where things are, what
// is unlocked and what is saved.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/script/InputScript.h"
#include "platform/state/StateSnapshot.h"
#include "platform/system/Application.h"
#include "tests/support/TempDataFolder.h"

namespace ph::test {
namespace {

using json = nlohmann::json;

// Looks an object up by its full path, so finding "Shelf/Point 2/Ball" also proves that the ball
// hangs under that point. Returns null when there is none; the pointer leads into `state` and is
// good only as long as that is.
const json* Object(const json& state, const std::string& path) {
  for (const json& o : state["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}
// An object that is not in the snapshot counts as not shown, so a false result does not prove that
// it exists.
bool Shown(const json& state, const std::string& path) {
  const json* o = Object(state, path);
  return o && (*o)["active"].get<bool>();
}
// Gives a JSON null when the object, the component or the field is missing. Null equals neither
// true nor false, so a check against false cannot pass just because something is absent.
json Field(const json& state, const std::string& path, const std::string& type, const std::string& field) {
  if (const json* o = Object(state, path))
    for (const json& c : (*o)["components"])
      if (c["type"] == type) return c.value(field, json());
  return json();
}
// A room's save is recognised by its file name alone, the scene's name with ".dat"; what it holds
// is not looked at.
bool Saved(const json& state, const std::string& scene) {
  for (const json& f : state["dataFiles"])
    if (f["name"] == scene + ".dat") return true;
  return false;
}

// Plays the whole script in SetUp and keeps only snapshots, so the test body reads results and
// never drives the game.
class PlaythroughTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    // Ad requests are answered with an ad, since the bathroom and the second house are unlocked by
    // watching one.
    d.ads.settings.answer = LocalAdsSettings::Answer::Fill;
    ASSERT_TRUE(d.LoadScene("1. Main Menu Scene"));
    InputScript script;
    ASSERT_TRUE(script.LoadFile(PLAYHOUSE_SOURCE_DIR "/tools/scripts/playthrough.txt"));
    // The limit of 36,000 frames, ten minutes at 60 a second, ends a script that waits for
    // something that never comes; `finished` then stays false and the test fails instead of
    // hanging.
    for (int frames = 0; !script.finished() && frames < 60 * 600; ++frames) {
      InputScript::FrameActions actions = script.BeginFrame(d.world);
      d.Step();
      // Taken after the step, so a mark shows the world with that frame's input already worked in.
      // A label used twice keeps its last snapshot.
      for (const std::string& label : actions.screenshots) marks[label] = StateSnapshot(d.world);
      // Checked after the marks are stored, so a mark on the frame that quits is not lost.
      if (Application::quitRequested()) break;
    }
    finished = script.finished();
    end = StateSnapshot(d.world);
  }
  void TearDown() override { Assets::SetRoot("assets"); }

  // Declared before the driver, so it is made first and destroyed last: the data folder is there
  // for as long as the game runs.
  TempDataFolder data;
  HeadlessDriver d;
  std::map<std::string, json> marks;
  json end;
  bool finished = false;
};

TEST_F(PlaythroughTest, FromTheMenuThroughEveryRoomOfBothHousesAndOut) {
  EXPECT_TRUE(finished);
  EXPECT_TRUE(Application::quitRequested()) << "the exit pop-up's yes ends the game";
  for (const LogLine& line : d.log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

  const std::map<std::string, std::string> scenes = {{"consent", "1. Main Menu Scene"},
                                                     {"menu", "1. Main Menu Scene"},
                                                     {"selection", "2. Selection Scene"},
                                                     {"bedroom", "3. Bedroom Scene"},
                                                     {"kitchen", "5. Kitchen Scene"},
                                                     {"lounge", "6. Lounge Scene"},
                                                     {"lawn", "7. Lawn Scene"},
                                                     {"lounge-again", "6. Lounge Scene"},
                                                     {"kitchen-again", "5. Kitchen Scene"},
                                                     {"bedroom-again", "3. Bedroom Scene"},
                                                     {"back-to-selection", "2. Selection Scene"},
                                                     {"main-menu", "1. Main Menu Scene"},
                                                     {"exit", "1. Main Menu Scene"}};
  // The map is walked in alphabetical order, not in the order of play; each mark is checked by
  // itself, so that does not matter.
  for (const auto& [mark, scene] : scenes) {
    // Has to come before marks[mark], which would quietly add an empty snapshot for a missing
    // label.
    ASSERT_TRUE(marks.count(mark)) << mark;
    EXPECT_EQ(marks[mark]["scene"], scene) << mark;
    EXPECT_TRUE(marks[mark]["statics"]["AdsService.state"]["showing"].is_null()) << mark << ": no ad in the way";
  }

  // A first launch asks for consent; the answer stays.
  EXPECT_TRUE(Shown(marks["consent"], "Consent Canvas/Consent/Consent Panel"));
  EXPECT_FALSE(Shown(marks["menu"], "Consent Canvas/Consent/Consent Panel"));
  // ConsentSet is expected to be 0 once the question has been answered, so 0 must not be read as
  // "not asked yet". A missing entry would be null and fail here.
  EXPECT_EQ(end["preferences"]["ConsentSet"], 0);
  EXPECT_EQ(end["preferences"]["Consent"], 1);
  // Houses are counted from 0: this is the first one, and the marks of the second expect 1.
  EXPECT_EQ(marks["bedroom"]["statics"]["GameManager.houseSelected"], 0);

  // Something done in every room, and each room saved as it is left.
  EXPECT_TRUE(Object(marks["bedroom-ball-on-shelf"], "Shelf/Point 2/Ball"));
  const std::string bar = "Main Camera/Progress/CharacterBar";
  EXPECT_EQ(Field(marks["drawer-open"], bar, "CharacterBarController", "isCharacterPanelOpen"), true);
  EXPECT_EQ(Field(marks["drawer-closed"], bar, "CharacterBarController", "isCharacterPanelOpen"), false);
  // A room is saved on the way out, so its file is looked for in the mark of the room entered
  // next.
  EXPECT_TRUE(Saved(marks["kitchen"], "3. Bedroom Scene"));
  // The knobs' touchCount is false while the stove is lit, so false is the value that has to
  // survive until the kitchen is seen again.
  EXPECT_EQ(Field(marks["kitchen-stove-on"], "Stove/Knobs", "SwitcherObject", "touchCount"), false) << "lit";
  EXPECT_TRUE(Saved(marks["lounge"], "5. Kitchen Scene"));
  EXPECT_TRUE(Object(marks["lounge-teddy-on-sofa"], "Sofa/Seat 2/Teddy"));
  EXPECT_TRUE(Saved(marks["lawn"], "6. Lounge Scene"));
  EXPECT_TRUE(Object(marks["lawn-ball-on-bench"], "Bench/Seat 1/Ball"));
  EXPECT_TRUE(Saved(marks["lounge-again"], "7. Lawn Scene"));

  // Coming back, every room is as it was left.
  EXPECT_TRUE(Object(marks["lounge-again"], "Sofa/Seat 2/Teddy"));
  EXPECT_EQ(Field(marks["kitchen-again"], "Stove/Knobs", "SwitcherObject", "touchCount"), false) << "still lit";
  EXPECT_TRUE(Object(marks["bedroom-again"], "Shelf/Point 2/Ball"));

  // The bathroom, unlocked by a video watched to its end, for good; the door leads to the washroom.
  EXPECT_TRUE(Shown(marks["bathroom-offer"], "OfferPopUps/VideoAdPopUp"));
  // Before the video the entry does not exist at all, which is why this asks for the key and not
  // for a 0.
  EXPECT_FALSE(marks["bathroom-offer"]["preferences"].contains("BathroomOfHouse1"));
  EXPECT_EQ(marks["bathroom-unlocked"]["preferences"]["BathroomOfHouse1"], 1);
  EXPECT_TRUE(Shown(marks["bathroom-unlocked"], "OfferPopUps/SuccessPopUp"));
  EXPECT_EQ(Field(marks["washroom-hot-water"], "ShowerCorner", "showerScript", "hotKnobOpen"), true);
  // This mark is in the bedroom reached from the washroom, so the washroom must have been saved
  // when it was left.
  EXPECT_TRUE(Saved(marks["bedroom-from-washroom"], "4. Washroom Scene"));

  // The second house, unlocked the same way: its rooms in their own looks, the rooms' memories shared.
  EXPECT_FALSE(marks["selection-again"]["preferences"].contains("HouseUnlocked"));
  EXPECT_EQ(marks["house-unlocked"]["preferences"]["HouseUnlocked"], 1);
  for (const char* mark : {"house2-bedroom", "house2-kitchen", "house2-lounge", "house2-lawn"})
    EXPECT_EQ(marks[mark]["statics"]["GameManager.houseSelected"], 1) << mark;
  // The same scene with another picture: the path ends in h2 in the second house and in h1 in the
  // first.
  EXPECT_EQ(Field(marks["house2-bedroom"], "Background", "SpriteView", "sprite"), "sprites/bedroom/bedroom_bg_h2.svg");
  EXPECT_EQ(Field(marks["bedroom-again"], "Background", "SpriteView", "sprite"), "sprites/bedroom/bedroom_bg_h1.svg");
  // The ball was put on the shelf in the first house; finding it here shows that the save goes by
  // the room and not by the house.
  EXPECT_TRUE(Object(marks["house2-bedroom"], "Shelf/Point 2/Ball")) << "one file for the room in both houses";
  EXPECT_TRUE(Object(marks["house2-lounge"], "Sofa/Seat 2/Teddy"));

  // Out through the back key: the selection, the menu, the exit pop-up.
  EXPECT_TRUE(Shown(marks["exit"], "Popup Canvas/Exit PopUp/ExitPopBg"));
}

}  // namespace
}  // namespace ph::test
