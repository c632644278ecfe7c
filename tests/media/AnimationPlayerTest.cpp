/*
 * Exercises the animation player end to end: clips are written as JSON into a temporary asset
 * folder, a small doll scene names them, and a headless world steps in frames of 0.125 s while the
 * tests read back transforms, colours, sprites and events. Clips have to be on disk before the
 * scene is built, because its player looks them up by name. Expected values are worked out from
 * frame counts, so another frame length would shift them. A probe component on the doll records
 * the event calls and can act in the middle of one.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scenefile/SceneLoader.h"
#include "tests/support/TempAssets.h"

namespace ph::test {

// Hears animation events through its registered methods, as "Name(argument)@frame".
class AnimEventProbe : public Behaviour {
  PH_COMPONENT_TYPE(AnimEventProbe)
 public:
  std::vector<std::string> heard;
  // When set, runs after each recorded event, so a test can play a state, disable the player or
  // destroy the doll from inside an event call. It hears all four methods, so a callback meant for
  // one of them has to check the text it gets.
  std::function<void(const std::string&)> then;

  void Hop() { Hear("Hop"); }
  void Say(std::string s) { Hear("Say(" + s + ")"); }
  void Count(int n) { Hear("Count(" + std::to_string(n) + ")"); }
  // Whole hundredths keep float formatting out of the text: 0.5 is heard as Weigh(50).
  void Weigh(float f) { Hear("Weigh(" + std::to_string(static_cast<int>(f * 100)) + ")"); }

 private:
  void Hear(const std::string& what) {
    // Recorded before `then` runs, so a callback already finds its own event in `heard`.
    heard.push_back(what + "@" + std::to_string(world().time.frameCount));
    if (then) then(what);
  }
};

// Registration lets the scene JSON name this type and lets a clip's function string find the four
// methods listed next.
PH_DEFINE_COMPONENT(AnimEventProbe, Behaviour)
PH_DEFINE_METHODS(AnimEventProbe, PH_METHOD(AnimEventProbe, Hop), PH_METHOD(AnimEventProbe, Say),
                  PH_METHOD(AnimEventProbe, Count), PH_METHOD(AnimEventProbe, Weigh))

namespace {

using json = nlohmann::json;
using Lines = std::vector<std::string>;

// Carries no argument, so a method that takes one gets an empty string or zero: Say(), Count(0),
// Weigh(0).
json Event(float time, const char* function) { return {{"time", time}, {"function", function}}; }

// A doll whose player has the given clips; its arm carries a sprite and a hand.
class AnimationPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene and the tracks name these sprites, and some tests expect an empty log, so each
    // needs a file.
    for (const char* s : {"sprites/arm.svg", "sprites/open.svg", "sprites/fist.svg"})
      files.Write(s, "<svg width=\"10\" height=\"10\"></svg>");
  }
  // The name may hold folders: "rigs/doll/Rest" is written to animations/rigs/doll/Rest.json.
  void Clip(const std::string& name, json clip) { files.Write("animations/" + name + ".json", clip.dump()); }
  // The first clip listed becomes the resting state, so the order matters. The probe sits on the
  // same object as the player, where event names are matched to methods.
  void Load(const Lines& clips, bool enabled = true) {
    json scene = {
        {"objects",
         {{{"name", "Doll"},
           {"position", {5, 5}},
           {"components",
            {{{"type", "AnimationPlayer"}, {"clips", clips}, {"enabled", enabled}}, {{"type", "AnimEventProbe"}}}},
           {"children",
            {{{"name", "Arm"},
              {"components", {{{"type", "SpriteView"}, {"sprite", "sprites/arm.svg"}}}},
              {"children", {{{"name", "Hand"}}}}}}}}}}};
    ASSERT_TRUE(AddSceneJson(d.world, scene, "doll scene"));
    doll = d.Find("Doll");
    player = doll->GetComponent<AnimationPlayer>();
    probe = doll->GetComponent<AnimEventProbe>();
    arm = d.Find("Doll/Arm");
    hand = d.Find("Doll/Arm/Hand");
  }
  Color ArmColor() const { return arm->GetComponent<SpriteView>()->color; }
  std::string ArmSprite() const { return arm->GetComponent<SpriteView>()->sprite->name; }

  // Declared before the driver, so it is built first and destroyed after the world that uses its
  // files.
  TempAssets files;
  // An eighth of a second is exact in binary, so summed frames land exactly on key and event times
  // such as 0.25 and 0.5, and eight frames make one second.
  HeadlessDriver d{0.125f};
  // These five point into the world, which owns the objects. They are null until Load, and
  // unusable once a test has destroyed the doll.
  SceneObject* doll = nullptr;
  SceneObject* arm = nullptr;
  SceneObject* hand = nullptr;
  AnimationPlayer* player = nullptr;
  AnimEventProbe* probe = nullptr;
};

TEST_F(AnimationPlayerTest, TracksDriveTheirTargetsInterpolatedOrStepped) {
  Clip("Rest", {{"length", 1}});
  // No length is given, so the clip ends at its last key, 1 s. The rotation stops at 0.5 s and the
  // scale starts there, which tests holding the last key's value after it and the first key's
  // value before it.
  Clip("Wave",
       {{"tracks",
         {{{"property", "position.x"}, {"keys", {{0, 0}, {1, 2}}}},
          {{"path", "Arm"}, {"property", "rotation.z"}, {"keys", {{0, 0}, {0.5, 90}}}},
          {{"path", "Arm"}, {"property", "scale.y"}, {"keys", {{0.5, 1}, {1, 3}}}},
          {{"path", "Arm"}, {"property", "color.a"}, {"keys", {{0, 1}, {1, 0}}}},
          {{"path", "Arm"}, {"property", "sprite"}, {"keys", {{0, "sprites/open.svg"}, {0.5, "sprites/fist.svg"}}}},
          {{"path", "Arm/Hand"}, {"property", "active"}, {"keys", {{0, false}, {0.75, true}}}}}}});
  Load({"Rest", "Wave"});
  player->Play("Wave");
  struct Pose {
    int frames;  // of 0.125 s since the start
    float x, angle, scaleY, alpha;
    const char* sprite;
    bool handActive;
  };
  // At 6 frames, 0.75 s in, x is 0.75 of the way to 2, so 1.5; the angle has stayed at 90 since
  // 0.5 s; scale.y is halfway from 1 to 3, so 2; alpha is 0.25. The sprite and the active flag
  // jump at their keys instead of blending. Frame 12 lies past the end and repeats the pose of
  // frame 8.
  const std::vector<Pose> poses = {
      {0, 0, 0, 1, 1, "sprites/open.svg", false},     {2, 0.5f, 45, 1, 0.75f, "sprites/open.svg", false},
      {4, 1, 90, 1, 0.5f, "sprites/fist.svg", false}, {6, 1.5f, 90, 2, 0.25f, "sprites/fist.svg", true},
      {8, 2, 90, 3, 0, "sprites/fist.svg", true},     {12, 2, 90, 3, 0, "sprites/fist.svg", true},
  };
  int done = 0;
  for (const Pose& p : poses) {
    // Poses count frames from the start, while Step takes how many more to run. The first entry
    // steps 0 frames and so checks the pose that Play sets by itself.
    d.Step(p.frames - done);
    done = p.frames;
    SCOPED_TRACE("after " + std::to_string(p.frames) + " frames");
    EXPECT_FLOAT_EQ(doll->localPosition().x, p.x);
    EXPECT_FLOAT_EQ(doll->localPosition().y, 5);  // other axes stay
    EXPECT_NEAR(arm->localEulerAngles().z, p.angle, 1e-3);
    EXPECT_FLOAT_EQ(arm->localScale().y, p.scaleY);
    EXPECT_FLOAT_EQ(ArmColor().a, p.alpha);
    EXPECT_FLOAT_EQ(ArmColor().r, 1);
    EXPECT_EQ(ArmSprite(), p.sprite);
    EXPECT_EQ(hand->activeSelf(), p.handActive);
  }
  EXPECT_FLOAT_EQ(player->stateTime(), 1);  // held at its end
  // The text after << is evaluated when the check fails, so front() is not reached with an empty
  // log.
  EXPECT_TRUE(d.log.Lines().empty()) << d.log.Texts().front();
}

// Each rig keeps its clips in a folder of its own; the states keep the plain names, so one request (by state
// or by any clip of that name) plays the rig's own clip. Skinned parts swap pictures like sprites.
TEST_F(AnimationPlayerTest, ClipsInAFolderPlayAsStatesNamedAfterTheirFiles) {
  Clip("rigs/doll/Rest", {{"length", 1}});
  Clip("rigs/doll/Sit", {{"tracks",
                          {{{"path", "Arm"}, {"property", "rotation.z"}, {"keys", {{0, 30}}}},
                           {{"path", "Arm/Hand"}, {"property", "sprite"}, {"keys", {{0, "sprites/fist.svg"}}}}}}});
  // Same file name, different angle: 80 on the arm would show that the wrong rig's clip had
  // played, 30 is the doll's own.
  Clip("rigs/other/Sit", {{"tracks", {{{"path", "Arm"}, {"property", "rotation.z"}, {"keys", {{0, 80}}}}}}});
  Load({"rigs/doll/Rest", "rigs/doll/Sit"});
  // The hand has no SpriteView, so the sprite track of Sit has this view to change. It is added
  // before Sit first plays.
  auto* skinned = hand->AddComponent<SkinnedSpriteView>();
  skinned->sprite = Assets::Sprite("sprites/open.svg");
  d.Step();
  EXPECT_EQ(player->currentState(), "Rest");
  EXPECT_EQ(player->RestingState(), "Rest");

  player->Play("Sit");
  EXPECT_EQ(player->currentState(), "Sit");
  EXPECT_NEAR(arm->localEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(skinned->sprite->name, "sprites/fist.svg");
  player->Play("Rest");
  player->Play(Assets::Animation("rigs/other/Sit")->name);  // another rig's clip of that name: this rig's own
  EXPECT_TRUE(player->IsPlaying("Sit"));
  // The folder does not count in the comparison, so the other rig's clip name also matches the
  // state Sit.
  EXPECT_TRUE(player->IsPlaying("rigs/other/Sit"));
  EXPECT_NEAR(arm->localEulerAngles().z, 30, 1e-3);
  EXPECT_TRUE(d.log.Lines().empty()) << d.log.Texts().front();
}

TEST_F(AnimationPlayerTest, ALoopingStateStartsOverAndTheRestingStatePlaysWhenFirstEnabled) {
  Clip("Bob", {{"loop", true}, {"tracks", {{{"property", "position.y"}, {"keys", {{0, 0}, {1, 1}}}}}}});
  // Loaded switched off, the player has no state and leaves the doll at the scene's y of 5.
  Load({"Bob"}, false);
  EXPECT_EQ(player->currentState(), "");
  EXPECT_FLOAT_EQ(doll->localPosition().y, 5);
  player->SetEnabled(true);
  EXPECT_EQ(player->currentState(), "Bob");
  EXPECT_FLOAT_EQ(doll->localPosition().y, 0);  // its first pose at once
  // Ten frames are 1.25 s, one full pass and 0.25 s of the next.
  d.Step(10);
  EXPECT_FLOAT_EQ(player->stateTime(), 0.25f);
  EXPECT_FLOAT_EQ(doll->localPosition().y, 0.25f);
}

TEST_F(AnimationPlayerTest, EventsAreCalledOncePerPassHoweverLongTheFrames) {
  // The events are listed out of order on purpose, and two of them sit on the seam of the loop:
  // Hop at the end of a pass and Say at the start of the next.
  Clip("Loop", {{"length", 1},
                {"loop", true},
                {"events", {Event(1, "Hop"), {{"time", 0.25}, {"function", "Count"}, {"int", 25}}, Event(0, "Say")}}});
  Clip("Once", {{"length", 1}, {"events", {Event(0.5, "Hop"), Event(1, "Say")}}});
  struct Case {
    const char* state;
    float speed;
    int frames;
    Lines heard;
  };
  // At speed 1, Count at 0.25 s falls in frame 2, and frame 8 ends the pass, so it hears Hop and
  // then Say of the next pass. At speed 10 a frame covers 1.25 s: the first runs a whole pass and
  // goes on to 0.25 s of the second, giving Say, Count, Hop, Say, Count. Without a loop, nothing
  // follows the end.
  const std::vector<Case> cases = {
      {"Loop", 1, 16, {"Say()@1", "Count(25)@2", "Hop@8", "Say()@8", "Count(25)@10", "Hop@16", "Say()@16"}},
      {"Loop", 10, 2, {"Say()@1", "Count(25)@1", "Hop@1", "Say()@1", "Count(25)@1", "Hop@2", "Say()@2", "Count(25)@2"}},
      {"Once", 1, 20, {"Hop@4", "Say()@8"}},
      {"Once", 10, 3, {"Hop@1", "Say()@1"}},
  };
  Load({"Loop", "Once"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " at speed " + std::to_string(c.speed));
    // Restarted for each case, so the number after @ counts frames since Play.
    d.world.time.frameCount = 0;
    player->speed = c.speed;
    player->Play(c.state);
    // Cleared after Play, not before: the event at time 0 belongs to the first frame, and it would
    // be missing from the list if Play itself had called it.
    probe->heard.clear();
    d.Step(c.frames);
    EXPECT_EQ(probe->heard, c.heard);
  }
}

TEST_F(AnimationPlayerTest, AnEventThatPlaysAStateEndsTheOneItCameFrom) {
  Clip("Rest", {{"length", 1}, {"events", {Event(0, "Say")}}});
  // Hop and Count share the time 0.25, so Count shows whether events due in the same frame still
  // run after Hop has changed the state.
  Clip("Jump", {{"length", 1},
                {"tracks", {{{"property", "position.x"}, {"keys", {{0, 1}}}}}},
                {"events", {Event(0.25, "Hop"), Event(0.25, "Count"), Event(0.5, "Weigh")}}});
  Clip("Land", {{"length", 1},
                {"tracks", {{{"property", "position.x"}, {"keys", {{0, 7}}}}}},
                {"events", {Event(0, "Say"), Event(0.5, "Weigh")}}});
  Load({"Rest", "Jump", "Land"});
  d.Step();
  EXPECT_EQ(probe->heard, (Lines{"Say()@1"}));  // the resting state starts with its first frame

  struct Case {
    const char* next;  // another state, or the same one again
    float x;
    Lines heard;
  };
  // Land starts at time 0 in frame 2, so its Say comes in frame 3 and its Weigh, at 0.5 s, in
  // frame 6. Jump started again reaches 0.25 s in frame 4 and 0.5 s in frame 6.
  const std::vector<Case> cases = {{"Land", 7, {"Hop@2", "Say()@3", "Weigh(0)@6"}},
                                   {"Jump", 1, {"Hop@2", "Hop@4", "Count(0)@4", "Weigh(0)@6"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    probe->heard.clear();
    d.world.time.frameCount = 0;
    probe->then = [&](const std::string& what) {
      if (what == "Hop") player->Play(c.next);
    };
    player->Play("Jump");
    d.Step(2);
    // Without this, the second Hop of the Jump case would start Jump again in frame 4, and Count
    // and Weigh would not be heard.
    probe->then = nullptr;
    EXPECT_EQ(player->currentState(), c.next);
    EXPECT_FLOAT_EQ(doll->localPosition().x, c.x);
    EXPECT_EQ(probe->heard, (Lines{"Hop@2"}));  // Jump's events after Hop are dropped
    d.Step(4);
    EXPECT_EQ(probe->heard, c.heard);
  }
}

TEST_F(AnimationPlayerTest, HandlersComeBeforeMethodsAndArgumentsReachMethods) {
  Clip("Talk", {{"length", 1},
                {"events",
                 {{{"time", 0.125}, {"function", "Say"}, {"string", "hello"}},
                  {{"time", 0.25}, {"function", "Weigh"}, {"float", 0.5}},
                  {{"time", 0.375}, {"function", "Hop"}},
                  {{"time", 0.5}, {"function", "Nobody"}},
                  {{"time", 0.625}, {"function", "Nobody"}}}}});
  Load({"Talk"});
  Lines handled;
  // The probe has a Hop method too. The handler takes the event in its place, so Hop is missing
  // from `heard`.
  player->SetEventHandler("Hop", [&](const AnimationEvent& e) { handled.push_back(e.function); });
  d.Step(8);
  EXPECT_EQ(probe->heard, (Lines{"Say(hello)@1", "Weigh(50)@2"}));
  EXPECT_EQ(handled, (Lines{"Hop"}));
  // Two events name Nobody, yet the warning comes once.
  EXPECT_EQ(d.log.Count("Doll: animation event 'Nobody' has no handler"), 1);
}

TEST_F(AnimationPlayerTest, AHandlerMayDisableOrDestroyThePlayer) {
  Clip("Go", {{"loop", true}, {"length", 1}, {"events", {Event(0.25, "Hop"), Event(0.5, "Say")}}});
  Load({"Go"});
  probe->then = [&](const std::string&) { player->SetEnabled(false); };
  d.Step(8);
  EXPECT_EQ(probe->heard, (Lines{"Hop@2"}));
  Lines heard;
  probe->then = [&](const std::string&) {
    // Copied first, because the probe and its list go away with the doll.
    heard = probe->heard;
    d.world.DestroyImmediate(doll);
  };
  player->SetEnabled(true);
  d.Step(8);
  // The player stopped at 0.25 s in frame 2 while the frame count ran on to 8. Enabled again, it
  // needs two frames to reach Say at 0.5 s, hence frame 10, and Hop is not repeated.
  EXPECT_EQ(heard, (Lines{"Hop@2", "Say()@10"}));
  EXPECT_EQ(d.Find("Doll"), nullptr);
}

TEST_F(AnimationPlayerTest, ADisabledPlayerHoldsItsPoseAndGoesOnWhenEnabled) {
  Clip("Slide",
       {{"events", {Event(0.75, "Hop")}}, {"tracks", {{{"property", "position.x"}, {"keys", {{0, 0}, {1, 8}}}}}}});
  Load({"Slide"});
  // Four frames bring x to 4 at 0.5 s. The ten disabled frames add nothing, and two more reach
  // 0.75 s, where x is 6 and Hop is due.
  d.Step(4);
  player->SetEnabled(false);
  d.Step(10);
  EXPECT_FLOAT_EQ(doll->localPosition().x, 4);
  EXPECT_FLOAT_EQ(player->stateTime(), 0.5f);
  EXPECT_TRUE(probe->heard.empty());
  player->SetEnabled(true);
  d.Step(2);
  EXPECT_FLOAT_EQ(doll->localPosition().x, 6);
  EXPECT_EQ(probe->heard.size(), 1u);
}

TEST_F(AnimationPlayerTest, PlayingAnUnknownStateWarnsAndChangesNothing) {
  Clip("Rest", {{"loop", true}, {"tracks", {{{"property", "position.x"}, {"keys", {{0, 0}, {1, 1}}}}}}});
  Load({"Rest"});
  d.Step(2);
  player->Play("Fly");
  EXPECT_EQ(player->currentState(), "Rest");
  EXPECT_FLOAT_EQ(player->stateTime(), 0.25f);
  EXPECT_FLOAT_EQ(doll->localPosition().x, 0.25f);
  EXPECT_TRUE(d.log.Contains("Doll: no animation state 'Fly'"));
}

TEST_F(AnimationPlayerTest, RebindPutsBackWhatWasAnimatedAndRestartsTheRestingState) {
  Clip("Rest", {{"loop", true},
                {"length", 1},
                {"tracks", {{{"path", "Arm"}, {"property", "rotation.z"}, {"keys", {{0, 10}, {1, 20}}}}}}});
  Clip("Dress", {{"tracks",
                  {{{"path", "Arm"}, {"property", "sprite"}, {"keys", {{0, "sprites/fist.svg"}}}},
                   {{"path", "Arm"}, {"property", "color.g"}, {"keys", {{0, 0}}}},
                   {{"path", "Arm/Hand"}, {"property", "active"}, {"keys", {{0, false}}}},
                   {{"property", "position.x"}, {"keys", {{0, 3}}}}}}});
  Load({"Rest", "Dress"});
  // By now the resting state has turned the arm to 15 degrees, so the 10 expected after Rebind
  // shows that it started over.
  d.Step(4);
  player->Play("Dress");
  d.Step(2);
  arm->SetLocalScale({2, 2, 2});  // not animated: the game's own change stays
  // Unless Dress really changed the arm, finding the old sprite after Rebind would prove nothing.
  ASSERT_EQ(ArmSprite(), "sprites/fist.svg");

  player->Rebind();
  EXPECT_EQ(player->currentState(), "Rest");
  EXPECT_FLOAT_EQ(player->stateTime(), 0);
  EXPECT_EQ(ArmSprite(), "sprites/arm.svg");
  EXPECT_FLOAT_EQ(ArmColor().g, 1);
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_FLOAT_EQ(doll->localPosition().x, 5);
  EXPECT_NEAR(arm->localEulerAngles().z, 10, 1e-3);  // the resting state's first pose
  EXPECT_FLOAT_EQ(arm->localScale().x, 2);
}

TEST_F(AnimationPlayerTest, ClipFilesAreCheckedWholeAndABrokenOneGivesAStateThatChangesNothing) {
  // Keys and events are out of order, and the stated length of 0.5 is shorter than both. The
  // loaded clip is sorted by time and stretched to its last event.
  Clip("Good", {{"length", 0.5},
                {"tracks", {{{"property", "scale.x"}, {"keys", {{2, 3}, {1, 2}}}}}},
                {"events", {Event(3, "Hop"), Event(0.5, "Say")}}});
  AnimationClipRef good = Assets::Animation("Good");
  EXPECT_FALSE(good->missing);
  EXPECT_FLOAT_EQ(good->length, 3);  // up to its last event
  EXPECT_FLOAT_EQ(good->tracks[0].keys[0].time, 1);
  EXPECT_EQ(good->events[0].function, "Say");

  struct Broken {
    std::string text;
    const char* problem;
  };
  // Each text breaks one rule, and the message names the track, key or event by its index from 0.
  // The last number is 2 to the power 32, just too big for 32 bits.
  const std::vector<Broken> broken = {
      {"{", "parse error"},
      {R"({"lenght": 1})", "unknown key 'lenght'"},
      {R"({"tracks": [{"property": "rotation.w", "keys": [[0, 1]]}]})", "track 0: unknown property 'rotation.w'"},
      {R"({"tracks": [{"property": "scale.x", "keys": [[0, 1], [1]]}]})", "track 0: key 1: expected [time, value]"},
      {R"({"tracks": [{"property": "sprite", "keys": [[0, 1]]}]})", "key 0: expected a sprite path, got an integer"},
      {R"({"tracks": [{"property": "scale.x", "keys": []}]})", "track 0: keys: a track needs at least one key"},
      {R"({"events": [{"time": -1, "function": "Hop"}]})", "event 0: time: a time cannot be negative"},
      {R"({"events": [{"time": 1}]})", "event 0: function: expected a function name"},
      {R"({"loop": "yes"})", "loop: expected a boolean"},
      {R"({"length": 1e39})", "length: expected a number from -3.40282e+38 to 3.40282e+38, got 1e+39"},
      {R"({"events": [{"time": 0, "function": "Hop", "int": 4294967296}]})",
       "event 0: int: expected an integer from -2147483648 to 2147483647, got 4294967296"},
  };
  for (size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(broken[i].text);
    // A name of its own for each text, since loaded assets are cached by name.
    std::string name = "Broken" + std::to_string(i);
    files.Write("animations/" + name + ".json", broken[i].text);
    d.log.Clear();
    AnimationClipRef clip = Assets::Animation(name);
    EXPECT_TRUE(clip->missing);
    // A broken clip keeps none of its parts, not even valid ones such as the first key in the text
    // with the short second key.
    EXPECT_TRUE(clip->tracks.empty() && clip->events.empty());
    ASSERT_EQ(d.log.Lines().size(), 1u);
    EXPECT_NE(d.log.Lines()[0].text.find("animations/" + name + ".json is broken"), std::string::npos);
    EXPECT_NE(d.log.Lines()[0].text.find(broken[i].problem), std::string::npos) << d.log.Lines()[0].text;
  }
  Load({"Good", "Broken2"});
  player->Play("Broken2");
  d.Step(3);
  EXPECT_EQ(player->currentState(), "Broken2");
  // Good has its first key at 1 s, and that key's value of 2 holds from time 0.
  EXPECT_FLOAT_EQ(doll->localScale().x, 2);  // what Good's first pose left
}

}  // namespace
}  // namespace ph::test
