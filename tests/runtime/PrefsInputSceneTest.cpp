/*
 * Exercises stored preferences, the data folder, pointer input and scene changes, using real files
 * in throwaway folders and a headless driver. A preference case writes a file, opens a store on
 * it, then often opens a second store to see what reached the disk. Input and scene cases queue
 * events or loads on a HeadlessDriver and call Step to let them take effect, so what is queued
 * between two steps is part of the case. Component callbacks are read back from a journal that
 * outlives the driver, which is why cases reading it clear it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PreferencesStore.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;

// Gives a test its own empty folder and deletes it with its contents at the end of the scope.
// Declare it before the stores and drivers that use the folder, so that it is destroyed after
// them.
class TempDir {
 public:
  TempDir() {
    // The process id keeps test processes running side by side apart, and the counter keeps
    // folders within one process apart: process 4242 gets playhouse-test-4242-0, then
    // playhouse-test-4242-1.
    path = fs::temp_directory_path() / ("playhouse-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // Process ids are reused, so a run that died before its destructor may have left a folder of
    // this very name; the test must start from an empty one.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
  static inline int n = 0;
};

TEST(PreferencesTest, AbsentKeysReadZeroAndValuesSurviveAReload) {
  TempDir dir;
  std::string file = (dir.path / "prefs.json").string();
  {
    PreferencesStore p(file);
    EXPECT_EQ(p.GetInt("Current Index"), 0);
    EXPECT_FALSE(p.HasKey("ConsentSet"));
    // Zero is stored on purpose: GetInt also gives 0 for an absent key, so only HasKey can tell a
    // stored 0 from nothing.
    p.SetInt("ConsentSet", 0);
    p.SetInt("Current Index", 3);
    EXPECT_TRUE(p.HasKey("ConsentSet"));
  }
  // The first store is gone by now, so what this one reads can only have come from the file.
  PreferencesStore again(file);
  EXPECT_EQ(again.GetInt("Current Index"), 3);
  EXPECT_TRUE(again.HasKey("ConsentSet"));
  EXPECT_FALSE(fs::exists(file + ".tmp"));  // the temporary file was renamed over the real one
}

TEST(PreferencesTest, ACorruptFileReadsEmptyWithAWarningAndIsReplacedOnWrite) {
  TempDir dir;
  std::string file = (dir.path / "prefs.json").string();
  // A cut-off object, an array, an object holding a string, and bytes that are no JSON. The file
  // is refused as a whole: the first text holds a readable 2 before it breaks off, yet 0 is read.
  for (const char* garbage : {"{\"Current Index\": 2, ", "[1, 2]", "{\"a\": \"x\"}", "\x01\x02\xff"}) {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // store opens. Opening it also truncates what the previous round saved.
    std::ofstream(file, std::ios::binary) << garbage;
    LogCapture log;
    PreferencesStore p(file);
    EXPECT_EQ(p.GetInt("Current Index"), 0) << garbage;
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "corrupt")) << garbage;
    p.SetInt("HouseUnlocked", 1);
    EXPECT_EQ(PreferencesStore(file).GetInt("HouseUnlocked"), 1);
  }
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which none of the
// compared texts is, so a missing copy still fails its check.
std::string ReadText(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Follows one file through its whole course: a warning and default values on opening, the original
// bytes set aside as .bad on the first write, and that copy left alone by later writes.
TEST(PreferencesTest, ValuesBeyondAnIntAreRejectedAndWhatCannotBeReadIsKeptAside) {
  TempDir dir;
  std::string file = (dir.path / "prefs.json").string();
  // Cut to 32 bits, 2^64 - 1 would turn into -1 and 2^64 - 2^31 into -2147483648, both of which
  // look like fair ints, so the range has to be checked on the full value. The next two lie one
  // step past either end of int. The last text is 2 MiB of blanks, over the size limit.
  struct Case {
    std::string text;
    const char* warning;
  } cases[] = {
      {R"({"Stars": 3, "Current Index": 18446744073709551615})",
       "key 'Current Index' holds 18446744073709551615, not a whole number from -2147483648 to 2147483647"},
      {R"({"Current Index": 18446744071562067968})", "key 'Current Index' holds 18446744071562067968"},
      {R"({"Current Index": 2147483648})", "key 'Current Index' holds 2147483648"},
      {R"({"Current Index": -2147483649})", "key 'Current Index' holds -2147483649"},
      {R"({"Current Index": 1e400})", "number overflow"},
      {std::string(size_t{1} << 21, ' '), "it is larger than 1 MiB"},
  };
  for (const auto& c : cases) {
    std::ofstream(file, std::ios::binary) << c.text;
    // Removes the copy set aside in the previous round, which would otherwise fail the check that
    // nothing has moved yet.
    fs::remove(file + ".bad");
    LogCapture log;
    PreferencesStore p(file);
    // The default is -5 and not 0, so a value wrongly read as 0 cannot pass for an absent key.
    EXPECT_EQ(p.GetInt("Current Index", -5), -5) << c.warning;
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, c.warning)) << c.warning;
    EXPECT_FALSE(fs::exists(file + ".bad")) << "nothing moves until something is written";
    p.SetInt("HouseUnlocked", 1);
    EXPECT_TRUE(p.lastWriteOk());
    EXPECT_EQ(ReadText(file + ".bad"), c.text) << "the unreadable file is kept as it was";
    EXPECT_EQ(PreferencesStore(file).GetInt("HouseUnlocked"), 1);
    // The file at the path is now one the store wrote itself; setting it aside too would overwrite
    // the kept original.
    p.SetInt("HouseUnlocked", 2);
    EXPECT_EQ(ReadText(file + ".bad"), c.text) << "kept aside once, not again";
  }
  // Both ends of int are still accepted, so the limits are inclusive.
  std::ofstream(file) << R"({"Current Index": 2147483647, "Low": -2147483648})";
  PreferencesStore edges(file);
  EXPECT_EQ(edges.GetInt("Current Index"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, which would make the plain
  // literal a wider type.
  EXPECT_EQ(edges.GetInt("Low"), -2147483647 - 1);
}

TEST(PreferencesTest, ADirectoryOrADeviceAtThePathIsNamedAndNeverWritten) {
  TempDir dir;
  fs::create_directories(dir.path / "prefs.json");
  // Reading /dev/zero would never end and writing to /dev/full fails for lack of space, so the
  // kind of file has to be looked at before its content.
  struct Case {
    std::string path;
    const char* what;
  } cases[] = {{(dir.path / "prefs.json").string(), "is a directory"},
               {"/dev/zero", "is not a regular file"},
               {"/dev/full", "is not a regular file"}};
  for (const auto& c : cases) {
    LogCapture log;
    PreferencesStore p(c.path);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "Preferences " + c.path + " " + c.what + "; starting with none"))
        << c.path;
    // An unusable path is reported differently from a file with bad content.
    EXPECT_FALSE(log.ContainsAt(LogLevel::Warning, "corrupt")) << c.path;
    p.SetInt("IsWeRated", 1);
    EXPECT_FALSE(p.lastWriteOk());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Preferences not saved: " + c.path + " is not a regular file"));
    EXPECT_EQ(p.GetInt("IsWeRated"), 1) << "the game goes on with the value";
  }
  // Saving by renaming a temporary file could replace what stands at the path, above all when run
  // as root; these checks show the directory and the device are still what they were.
  EXPECT_TRUE(fs::is_directory(dir.path / "prefs.json"));
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
  EXPECT_FALSE(fs::exists("/dev/zero.bad"));
}

TEST(PreferencesTest, AnInterruptedWriteLeavesTheOldFile) {
  TempDir dir;
  std::string file = (dir.path / "prefs.json").string();
  PreferencesStore(file).SetInt("IsWeRated", 1);
  std::ofstream(file + ".tmp") << "{\"IsWe";  // what a crash mid-write leaves
  EXPECT_EQ(PreferencesStore(file).GetInt("IsWeRated"), 1);
  // Takes write permission from the folder, not the file: renaming over an entry needs it on the
  // folder, so the save fails while the old file stays readable.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
  PreferencesStore p(file);
  LogCapture log;
  p.SetInt("IsWeRated", 2);
  // Given back before any check, so the old file can be read and TempDir can delete the folder
  // whatever the outcome.
  fs::permissions(dir.path, fs::perms::owner_all);
  if (::geteuid() != 0) {  // root may write anyway
    EXPECT_FALSE(p.lastWriteOk());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Preferences not saved"));
    EXPECT_EQ(PreferencesStore(file).GetInt("IsWeRated"), 1);
  }
}

// Each step adds a stronger source while the weaker ones stay set, so each result shows which one
// wins.
TEST(DataFolderTest, OptionBeatsEnvironmentBeatsXdg) {
  TempDir dir;
  ::setenv("XDG_DATA_HOME", (dir.path / "xdg").c_str(), 1);
  ::unsetenv("PLAYHOUSE_DATA_DIR");
  // An empty override counts as none. Only the XDG folder gets "playhouse" appended; the other two
  // sources are used as given.
  DataFolder::SetOverride("");
  EXPECT_EQ(DataFolder::Path(), (dir.path / "xdg" / "playhouse").string());
  ::setenv("PLAYHOUSE_DATA_DIR", (dir.path / "env").c_str(), 1);
  EXPECT_EQ(DataFolder::Path(), (dir.path / "env").string());
  DataFolder::SetOverride((dir.path / "opt").string());
  EXPECT_EQ(DataFolder::Ensure(), (dir.path / "opt").string());
  EXPECT_TRUE(fs::is_directory(dir.path / "opt"));
  // The override and the environment last as long as the process, so they are cleared for the
  // tests that run after this one.
  DataFolder::SetOverride("");
  ::unsetenv("PLAYHOUSE_DATA_DIR");
  ::unsetenv("XDG_DATA_HOME");
}

TEST(InputTest, TouchPhasesAndThePrimaryPointer) {
  HeadlessDriver d;
  auto& in = d.world.input;
  d.TouchDown({100, 200});
  d.Step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(in.GetMouseButtonDown());
  EXPECT_EQ(in.mousePosition(), Vec3(100, 200, 0));
  d.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(in.GetMouseButton());
  EXPECT_FALSE(in.GetMouseButtonDown());
  d.TouchDown({500, 500}, 1);  // a second finger does not take the pointer
  d.TouchMove({110, 210});
  d.Step();
  EXPECT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.mousePosition(), Vec3(110, 210, 0));
  d.TouchUp({110, 210});
  d.TouchMove({120, 220});  // a second phase for the same finger waits for the next frame
  d.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetMouseButtonUp());
  d.Step();
  // The move that had to wait finds its finger already lifted and does not bring it back.
  EXPECT_EQ(in.touchCount(), 1);  // finger 1 remains
  d.TouchCancel(1);
  d.Step();
  // GetTouch takes a place in the list, not a finger id: with finger 0 gone, finger 1 is at index
  // 0.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Cancelled);
  d.Step();
  EXPECT_EQ(in.touchCount(), 0);

  // Press and release arrive within one frame but are reported in two, so a quick click shows both
  // its down and its up.
  d.MouseDown({5, 5});
  d.MouseUp({5, 5});
  d.Step();
  EXPECT_TRUE(in.GetMouseButtonDown());
  d.Step();
  EXPECT_TRUE(in.GetMouseButtonUp());
  d.BackKey(true);
  d.Step();
  EXPECT_TRUE(in.GetBackKeyDown());
  // The key is still held, so only the one-frame "down" signal has passed.
  d.Step();
  EXPECT_FALSE(in.GetBackKeyDown());
  EXPECT_TRUE(in.GetBackKey());
}

TEST(InputTest, TheMouseActsAsAFingerWhileItsButtonIsDown) {
  HeadlessDriver d;
  auto& in = d.world.input;
  d.MouseMove({5, 5});
  d.Step();
  EXPECT_EQ(in.touchCount(), 0);  // hovering is no touch
  d.MouseDown({10, 20});
  d.Step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, Input::kMouseFinger);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  d.MouseMove({15, 20});
  d.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.GetTouch(0).position, Vec2(15, 20));
  d.MouseUp({15, 20});
  d.Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.GetMouseButtonUp());
  d.Step();
  EXPECT_EQ(in.touchCount(), 0);
}

// NaN becomes 0 and anything too large, infinite or not, becomes the limit with its sign kept.
// Each coordinate is treated by itself, so a good one beside a bad one survives.
TEST(InputTest, PlacesOffAnyScreenAreTakenAsTheNearestPlaceWithOneWarning) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  HeadlessDriver d;
  auto& in = d.world.input;
  d.TouchDown({nan, inf});
  d.Step();
  EXPECT_EQ(in.GetTouch(0).position, Vec2(0, kFarthestCoordinate));
  // The product exceeds the largest float, about 3.4e38, and so becomes minus infinity.
  d.TouchMove({-3e38f * 10, 5});
  d.Step();
  EXPECT_EQ(in.GetTouch(0).position, Vec2(-kFarthestCoordinate, 5));
  d.TouchUp({3e38f, nan});
  d.MouseDown({inf, -inf});
  d.Step();
  EXPECT_EQ(in.GetTouch(0).position, Vec2(kFarthestCoordinate, 0));
  EXPECT_EQ(in.mousePosition(), Vec3(kFarthestCoordinate, 0, 0)) << "the first touch is the pointer";
  // The lifted touch has left the list by now, and the pointer falls to the mouse, whose place was
  // limited in the same way.
  d.Step(2);
  EXPECT_EQ(in.mousePosition(), Vec3(kFarthestCoordinate, -kFarthestCoordinate, 0));
  // Four events held a bad place, yet one line is logged, and it describes the first of them.
  EXPECT_EQ(d.log.Lines().size(), 1u);
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "Input at (nan, inf) is off any screen; taken as (0, 1e+06)"));
}

TEST(PointerTest, PointerDownAndUpReachTheObjectUnderIt) {
  HeadlessDriver d;
  Journal().clear();
  SceneObject* cam = d.world.CreateObject("Camera");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  SceneObject* lamp = d.world.CreateObject("Lamp");
  lamp->AddComponent<HitShape>();
  lamp->AddComponent<Probe>()->label = "lamp";
  d.Step();
  d.Tap(d.ToScreen({3, 3, 0}));  // beside the lamp
  auto j = JournalOf("lamp");
  EXPECT_EQ(std::count(j.begin(), j.end(), "PointerDown"), 0);
  d.TouchDown(d.ToScreen({0.2f, 0.1f, 0}));
  d.Step();
  // The release goes to the object that took the press, so the lamp hears it although (4, 4) lies
  // off it.
  d.TouchUp(d.ToScreen({4, 4, 0}));  // released elsewhere: still its pointer-up
  d.Step();
  j = JournalOf("lamp");
  EXPECT_EQ(std::count(j.begin(), j.end(), "PointerDown"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "PointerUp"), 1);
  d.world.input.pointerOverUi = [] { return true; };  // a button in front takes the tap
  d.Tap(d.ToScreen({0, 0, 0}));
  j = JournalOf("lamp");
  // Still the one press from before: the journal was not cleared, so a tap that got through would
  // make it 2.
  EXPECT_EQ(std::count(j.begin(), j.end(), "PointerDown"), 1);
}

TEST(SceneManagerTest, LoadingReplacesTheSceneButKeepsSurvivors) {
  HeadlessDriver d;
  Journal().clear();
  std::vector<std::string> loaded;
  d.world.sceneLoaded.Add([&](const std::string& n) { loaded.push_back(n); });
  d.world.RegisterScene("One", [](World& w) {
    w.CreateObject("Music")->AddComponent<Probe>()->label = "music";
    w.CreateObject("Room1")->AddComponent<Probe>()->label = "room1";
  });
  d.world.RegisterScene("Two", [](World& w) { w.CreateObject("Room2"); });
  ASSERT_TRUE(d.LoadScene("One"));
  EXPECT_EQ(d.world.activeSceneName(), "One");
  d.world.DontDestroyOnLoad(d.world.Find("Music"));
  d.Step();

  EXPECT_TRUE(d.world.LoadSceneAsync("Two"));
  d.Step();
  EXPECT_EQ(d.world.activeSceneName(), "One");  // the asynchronous load finishes a frame later
  d.Step();
  EXPECT_EQ(d.world.activeSceneName(), "Two");
  EXPECT_NE(d.world.Find("Music"), nullptr);
  EXPECT_EQ(d.world.Find("Room1"), nullptr);
  EXPECT_NE(d.world.Find("Room2"), nullptr);
  // The journal is kept by label outside the objects, so it can be read after Room1 is gone.
  EXPECT_EQ(JournalOf("room1").back(), "Destroyed");
  // The survivor not only exists but goes on getting frames in the new scene.
  EXPECT_EQ(JournalOf("music").back(), "Frame");
  EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));

  LogCapture log;
  // An unknown name is refused at once, without a step.
  EXPECT_FALSE(d.world.LoadScene("Three"));
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Scene 'Three' does not exist"));
}

TEST(SceneManagerTest, ABrokenSceneFileLeavesTheCurrentSceneRunning) {
  TempDir dir;
  // The file is valid JSON, so the error appears only when its objects are built; by then the
  // running scene must not have been taken down.
  std::ofstream(dir.path / "Broken.json") << R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})";
  HeadlessDriver d;
  d.SetScenesFolder(dir.path.string());
  d.world.RegisterScene("Good", [](World& w) { w.CreateObject("Keep"); });
  d.LoadScene("Good");
  d.world.LoadScene("Broken");
  d.Step();
  EXPECT_EQ(d.world.activeSceneName(), "Good");
  EXPECT_NE(d.world.Find("Keep"), nullptr);
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Error, "Broken.json: object 'X': component 0: unknown component type 'Nope'"));
}

// One request, one change: asking again while the change is pending does not put it off.
TEST(SceneManagerTest, AnAsynchronousLoadAskedForEveryFrameLandsOnceAtTheFirstRequestsTime) {
  HeadlessDriver d;
  d.world.RegisterScene("One", [](World& w) { w.CreateObject("Room1"); });
  d.world.RegisterScene("Two", [](World& w) { w.CreateObject("Room2"); });
  ASSERT_TRUE(d.LoadScene("One"));
  int loads = 0;
  // Added after "One" has loaded, so only changes to "Two" are counted.
  d.world.sceneLoaded.Add([&](const std::string&) { ++loads; });
  ASSERT_TRUE(d.world.LoadSceneAsync("Two"));
  d.Step();
  // If this request restarted the wait, the scene would change one step later than checked below.
  ASSERT_TRUE(d.world.LoadSceneAsync("Two"));
  EXPECT_EQ(d.world.activeSceneName(), "One");
  d.Step();
  EXPECT_EQ(d.world.activeSceneName(), "Two") << "on time, however often it was asked for";
  EXPECT_EQ(loads, 1);
  // Extra frames show that the second request left no load waiting.
  d.Step(3);
  EXPECT_EQ(loads, 1);
}

// A scene left paused (time scale 0, as a pop-up leaves it) must not arrive frozen.
TEST(SceneManagerTest, EverySceneStartsAtTimeScaleOne) {
  HeadlessDriver d;
  d.world.RegisterScene("One", [](World& w) { w.CreateObject("Room1"); });
  d.world.RegisterScene("Two", [](World& w) { w.CreateObject("Room2"); });
  ASSERT_TRUE(d.LoadScene("One"));
  d.world.time.timeScale = 0;
  ASSERT_TRUE(d.world.LoadSceneAsync("Two"));
  // The change is counted in frames, so it also comes through while the time scale is 0.
  d.Step(2);
  ASSERT_EQ(d.world.activeSceneName(), "Two");
  EXPECT_EQ(d.world.time.timeScale, 1);
  // Checks the clock itself, since a scale of 1 alone would not show that time moves again.
  double before = d.world.time.time;
  d.Step();
  EXPECT_GT(d.world.time.time, before);
}

}  // namespace
}  // namespace ph::test
