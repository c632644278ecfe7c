/*
 * Plays short text scripts against a headless world and checks what the world's input reported and
 * in which frame. Parse takes the whole text first; then, for a frame, BeginFrame feeds the input
 * and returns the actions due, and Step runs the world, where a probe calls Record. That order
 * matters, or a line would show up a frame late. Frames count from 1, and the expected strings
 * begin with that number. Parse and load failures are tested on scripts of their own.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/script/InputScript.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {
namespace {

// Runs a script frame by frame and writes down what the world's input showed in each frame.
class InputScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.world.input.mouseAsTouch = false;  // the mouse seen as its own pointer
    SceneObject* cam = d.world.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();  // 72 pixels a unit on 1280 x 720
    auto* p = d.world.CreateObject("recorder")->AddComponent<Probe>();
    p->onFrame = [this](Probe&) { Record(); };
  }
  void Record() {
    const Input& in = d.world.input;
    std::ostringstream s;
    s << frame << ":";
    for (int i = 0; i < in.touchCount(); ++i) {
      const Touch& t = in.GetTouch(i);
      // Indexed by the numeric value of t.phase, so the names must stay in the order of that enum.
      static const char* phases[] = {"began", "moved", "still", "ended", "cancelled"};
      s << " touch" << t.fingerId << " " << phases[int(t.phase)] << " " << t.position.x << "," << t.position.y;
    }
    if (!in.touchCount()) {  // the primary button follows the first touch; here only the mouse counts
      if (in.GetMouseButtonDown()) s << " mouse down";
      if (in.GetMouseButtonUp()) s << " mouse up";
      if (in.GetMouseButton()) s << " mouse held " << in.mousePosition().x << "," << in.mousePosition().y;
    }
    if (in.GetBackKeyDown()) s << " back down";
    if (in.GetBackKey()) s << " back held";
    // The "7:" prefix has no space and each piece begins with one, so a frame without input leaves
    // no entry.
    if (s.str().find(' ') != std::string::npos) seen.push_back(s.str());
  }
  // Runs frames until the script is done (and `extra` more); returns the screenshot marks by frame.
  std::vector<std::string> Run(const std::string& text, int extra = 2) {
    std::string error;
    // EXPECT and not ASSERT, since an ASSERT macro returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(script.Parse(text, "test.script", &error)) << error;
    std::vector<std::string> marks;
    // `extra` is counted down only once the script has finished, as && and || stop early. A script
    // that finishes in frame 4 with extra 2 also runs frames 5 and 6. The bound of 2000 ends a
    // script that never finishes.
    for (frame = 1; frame < 2000 && (!script.finished() || extra-- > 0); ++frame) {
      auto actions = script.BeginFrame(d.world);
      for (const auto& m : actions.screenshots) marks.push_back(std::to_string(frame) + ":" + m);
      if (actions.toggleDebug) marks.push_back(std::to_string(frame) + ":debug");
      d.Step();
    }
    return marks;
  }
  HeadlessDriver d;
  InputScript script;
  std::vector<std::string> seen;
  int frame = 0;
};

TEST_F(InputScriptTest, TouchesReachTheWorldOnePhasePerFrame) {
  // The three lines for finger 0 have no wait between them, so they are due in frame 1 together,
  // yet began, moved and ended show in frames 1, 2 and 3. `wait 3` counts from frame 1, which puts
  // finger 2 in frame 4; frames 5 and 6 are the extra ones.
  Run("touch down 100 200\ntouch move 150 200\ntouch up 150 210\nwait 3\ntouch down 5 5 finger 2\n");
  std::vector<std::string> expected = {"1: touch0 began 100,200", "2: touch0 moved 150,200", "3: touch0 ended 150,210",
                                       "4: touch2 began 5,5",     "5: touch2 still 5,5",     "6: touch2 still 5,5"};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputScriptTest, WaitsCountFramesOrSecondsFromTheLineBefore) {
  auto marks =
      Run("screenshot a\nwait 1\nscreenshot b\nwait 5\nscreenshot c\nwait 0.5s\nscreenshot d\nwait 0\nscreenshot e\n");
  // a runs in frame 1, b at 1 + 1 = 2, c at 2 + 5 = 7. Half a second is 30 frames at 60 a second,
  // so d comes at 37, and `wait 0` leaves e in the same frame.
  std::vector<std::string> expected = {"1:a", "2:b", "7:c", "37:d", "37:e"};
  EXPECT_EQ(marks, expected);
}

TEST_F(InputScriptTest, TapsAndDragsSpreadOverFramesAndTheNextLineWaitsForThem) {
  Run("drag 0 0 100 50 frames 4\nmouse tap 10 10\nscreenshot after\n", 0);
  // `frames 4` means four moves after the press, each a quarter of the way: 25,12.5 in frame 2 up
  // to 100,50 in frame 5. The release has frame 6 to itself, so the mouse tap starts in 7.
  std::vector<std::string> expected = {
      "1: touch0 began 0,0",    "2: touch0 moved 25,12.5", "3: touch0 moved 50,25",          "4: touch0 moved 75,37.5",
      "5: touch0 moved 100,50", "6: touch0 ended 100,50",  "7: mouse down mouse held 10,10", "8: mouse up"};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputScriptTest, MouseDragsMoveEveryFrameWhileHeld) {
  Run("mouse drag 0 0 30 0 frames 3\n", 0);
  std::vector<std::string> expected = {"1: mouse down mouse held 0,0", "2: mouse held 10,0", "3: mouse held 20,0",
                                       "4: mouse held 30,0", "5: mouse up"};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputScriptTest, WorldCoordinatesGoThroughTheMainCamera) {
  Run("touch down world 1 -2\ntouch up world 0 0\n");
  ASSERT_GE(seen.size(), 2u);
  // At 72 pixels a unit, world 1,-2 is 640 + 72 = 712 and 360 - 144 = 216, so y grows upwards on
  // the screen.
  EXPECT_EQ(seen[0], "1: touch0 began 712,216");
  EXPECT_EQ(seen[1], "2: touch0 ended 640,360");
}

TEST_F(InputScriptTest, TheBackKeyIsHeldForOneFrameAndF1AsksForTheDebugOverlay) {
  auto marks = Run("key back\nwait 3\nkey f1\n");
  std::vector<std::string> expected = {"1: back down back held"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(marks, std::vector<std::string>{"4:debug"});
}

TEST_F(InputScriptTest, QuitEndsTheScriptWhereItStands) {
  std::string error;
  ASSERT_TRUE(script.Parse("wait 2\nquit\ntap 1 1\n", "test.script", &error)) << error;
  int quitAt = 0;
  for (frame = 1; frame < 10 && !quitAt; ++frame) {
    if (script.BeginFrame(d.world).quit) quitAt = frame;
    d.Step();
  }
  EXPECT_EQ(quitAt, 3);
  EXPECT_TRUE(seen.empty()) << "nothing after it runs";
}

TEST_F(InputScriptTest, BadLinesAreRejectedWithTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"touch down 1\n", "test.script:1: expected 2 coordinates"},
      {"# fine\n\ntouch press 1 2\n", "test.script:3: unknown command 'touch press 1 2'"},
      {"wait soon\n", "test.script:1: bad number of frames 'soon'"},
      {"wait -1s\n", "test.script:1: bad number of seconds '-1s'"},
      {"key space\n", "test.script:1: expected 'key back', 'key escape' or 'key f1'"},
      {"drag 1 2 3 4 frames 0\n", "test.script:1: unexpected 'frames'"},
      {"mouse down 1 2 finger 1\n", "test.script:1: unexpected 'finger'"},
      {"touch\n", "test.script:1: expected down, move, up, tap or drag after 'touch'"},
      {"jump 1 2\n", "test.script:1: unknown command 'jump 1 2'"},
      // Numbers past what the game can use, which once reached the physics as infinities or took the memory.
      {"touch drag world -5 -4 1e39 0\n",
       "test.script:1: coordinate '1e39' is out of reach: give a number from -1000000 to 1000000"},
      {"tap inf 1\n", "test.script:1: coordinate 'inf' is out of reach: give a number from -1000000 to 1000000"},
      {"mouse move 1 nan\n", "test.script:1: coordinate 'nan' is out of reach: give a number from -1000000 to 1000000"},
      {"touch down 1000001 0\n",
       "test.script:1: coordinate '1000001' is out of reach: give a number from -1000000 to 1000000"},
      {"drag 1 2 3 4 frames 9999999\n", "test.script:1: 'frames 9999999' is too many: at most 216000"},
      {"drag 1 2 3 4 frames 99999999999\n", "test.script:1: 'frames 99999999999' is too many: at most 216000"},
      {"touch down 1 2 finger 100\n", "test.script:1: 'finger 100' is too many: at most 99"},
      {"wait 216001\n", "test.script:1: 'wait 216001' is too long: at most 216000 frames"},
      {"wait 1e30s\n", "test.script:1: 'wait 1e30s' is too long: at most 3600 seconds"},
      {"wait infs\n", "test.script:1: bad number of seconds 'infs'"},
      {"quit now\n", "test.script:1: expected 'quit' alone"},
  };
  for (const auto& c : cases) {
    InputScript s;
    // Loads one good line first, so that a count of 1 after the failed Parse shows the earlier
    // script still in place.
    ASSERT_TRUE(s.Parse("tap 1 1\n", "ok", nullptr));
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, "test.script", &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(s.lineCount(), 1u) << "a bad script keeps nothing of itself";
  }
  InputScript edges;  // the ends of the range, and numbers too small to tell from 0, are places
  // 1e-40 is below the smallest normal float; a parser that took underflow for a range error would
  // fail here.
  EXPECT_TRUE(
      edges.Parse("tap -1000000 1000000\ntap 1.4e-45 -0\ntouch drag world 1e-40 0 0 0 frames 216000\n"
                  "touch down 1 1 finger 99\nwait 216000\nwait 3600s\n",
                  "edges", nullptr));
}

TEST(InputScriptFileTest, AFolderIsRefusedAndAnEmptyScriptIsSaidToPlayNothing) {
  LogCapture log;
  InputScript s;
  EXPECT_FALSE(s.LoadFile(PLAYHOUSE_SOURCE_DIR "/docs"));
  EXPECT_TRUE(
      log.ContainsAt(LogLevel::Error, "Script " PLAYHOUSE_SOURCE_DIR "/docs could not be read (it is a directory)"));
  // /dev/zero never ends, so a reader without a size limit would not return.
  EXPECT_FALSE(s.LoadFile("/dev/zero"));
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Script /dev/zero could not be read (it is larger than 64 MiB)"));
  EXPECT_TRUE(s.LoadFile("/dev/null"));
  EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "Script /dev/null holds no commands; it plays nothing"));
  EXPECT_TRUE(s.finished());
}

}  // namespace
}  // namespace ph::test
