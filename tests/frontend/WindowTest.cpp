/*
 * Runs the SDL front end without a real screen and checks when it refuses to open, redraws,
 * resizes, quits and waits. Events are pushed into SDL's own queue and handled by the next Run,
 * which plays the number of frames set in the options and can be called again on the same front
 * end. Window tests use the dummy driver with a display check that accepts it; quitting is tested
 * headless, where the frame count tells whether the run ended early.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Behaviour.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TempAssets.h"

namespace ph::test {

// Asks for the back key every frame, as a scene that uses it does.
class BackKeyListener : public Behaviour {
  PH_COMPONENT_TYPE(BackKeyListener)
 public:
  int presses = 0;
  // Reading the key is what marks it as in use, so this must go on each frame; the bool adds 1 on
  // a press.
  void OnFrame() override { presses += world().input.GetBackKeyDown(); }
};

namespace {

// The window path runs on SDL's dummy driver: the display check is told to accept it.
FrontEndOptions WindowOnDummy(int frames) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  FrontEndOptions options;
  options.frames = frames;
  options.displayCheck = [](const std::string& driver) { return driver == "dummy"; };
  return options;
}

// SDL copies the event, so a local is enough. A failed ASSERT leaves only this function, and the
// calling test goes on.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void PushKey(SDL_Keycode key, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  Push(e);
}

TEST(WindowTest, WithoutARealDisplayAWindowRunStopsWithAnErrorNamingHeadless) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // what SDL falls back to with no display, like "offscreen"
  FrontEndOptions options;
  LogCapture log;
  SdlFrontEnd frontEnd;
  // The options have no display check of their own here, so the default one turns the dummy driver
  // down.
  EXPECT_FALSE(frontEnd.Open(options));
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "'dummy'"));
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "--headless"));

  struct Case {
    const char* driver;
    bool shows;
  } cases[] = {{"x11", true},    {"wayland", true},    {"KMSDRM", true}, {"windows", true}, {"cocoa", true},
               {"dummy", false}, {"offscreen", false}, {"evdev", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(VideoDriverShowsWindows(c.driver), c.shows) << c.driver;
}

TEST(WindowTest, TheScreenFollowsTheWindowAndFullscreenTwiceComesBackAsItWas) {
  // The assets root is shared by the process; it is put back at the end for later tests.
  std::string previous = Assets::Root();
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  World world;
  world.MakeCurrent();
  UiSystem ui(world);
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->AddComponent<Camera>();
  LogCapture log;
  SdlFrontEnd frontEnd;
  ASSERT_TRUE(frontEnd.Open(WindowOnDummy(2)));
  EXPECT_FALSE(log.ContainsAt(LogLevel::Warning, "Window icon")) << "the icon is found and drawn";
  EXPECT_EQ(frontEnd.Run(world), 0);
  EXPECT_EQ(world.screen.width, 1280);
  EXPECT_EQ(world.screen.height, 720);

  // The world learns the new size only in the next Run. 1200 / 400 gives the aspect of 3.
  SDL_SetWindowSize(frontEnd.window(), 1200, 400);
  frontEnd.Run(world);
  EXPECT_EQ(world.screen.width, 1200);
  EXPECT_EQ(world.screen.height, 400);
  EXPECT_FLOAT_EQ(world.MainCamera()->aspect(), 3);

  PushKey(SDLK_F11, SDL_SCANCODE_F11);
  frontEnd.Run(world);
  EXPECT_NE(world.screen.width, 1200) << "fullscreen takes the whole (dummy) screen";
  PushKey(SDLK_F11, SDL_SCANCODE_F11);
  frontEnd.Run(world);
  // 1200 and not the 1280 of the start: leaving fullscreen restores the last window size.
  EXPECT_EQ(world.screen.width, 1200);
  EXPECT_EQ(world.screen.height, 400);
  Assets::SetRoot(previous);
}

TEST(WindowTest, AStillSceneIsDrawnOnceAndAgainOnlyWhenSomethingChanges) {
  TempAssets assets;
  assets.Solid("red", "#ff0000");
  World world;
  world.MakeCurrent();
  UiSystem ui(world);
  world.CreateObject("Main Camera")->AddComponent<Camera>();
  SceneObject* toy = world.CreateObject("Toy");
  toy->AddComponent<SpriteView>()->sprite = Assets::Sprite("sprites/red.svg");
  SdlFrontEnd frontEnd;
  ASSERT_TRUE(frontEnd.Open(WindowOnDummy(3)));
  frontEnd.Run(world);
  // Three frames ran but one was drawn. The counter goes on over later runs, so each change below
  // adds exactly one, though three more frames run.
  EXPECT_EQ(frontEnd.framesDrawn(), 1);
  toy->SetPosition({1, 0, 0});
  frontEnd.Run(world);
  EXPECT_EQ(frontEnd.framesDrawn(), 2) << "moved";
  // The scene has not changed, but the window's contents may be lost while it is covered, so they
  // must be drawn again.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  Push(exposed);
  frontEnd.Run(world);
  EXPECT_EQ(frontEnd.framesDrawn(), 3) << "uncovered";
  SDL_SetWindowSize(frontEnd.window(), 640, 360);
  frontEnd.Run(world);
  EXPECT_EQ(frontEnd.framesDrawn(), 4) << "resized";
}

TEST(WindowTest, CtrlQAndABackKeyNothingUsesQuitWhileABackKeyInUseDoesNot) {
  struct Case {
    const char* what;
    SDL_Keycode key;
    SDL_Scancode code;
    Uint16 mod;
    bool listener;
    bool quits;
  } cases[] = {
      {"Ctrl+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL, true, true},
      {"Q alone", SDLK_q, SDL_SCANCODE_Q, KMOD_NONE, false, false},
      {"Escape, nothing uses it", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, false, true},
      {"Escape, used by the scene", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, true, false},
      {"Android back, nothing uses it", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KMOD_NONE, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    world.MakeCurrent();
    BackKeyListener* listener = nullptr;
    if (c.listener) listener = world.CreateObject("Listener")->AddComponent<BackKeyListener>();
    FrontEndOptions options;
    options.headless = true;
    options.frames = 10;
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    PushKey(c.key, c.code, c.mod);
    EXPECT_EQ(frontEnd.Run(world), 0);
    EXPECT_EQ(world.time.frameCount < 10, c.quits) << world.time.frameCount << " frames";
    // Ctrl+Q is left out since it is no back key; Escape must count as one press, not one per
    // frame over the ten.
    if (listener && c.key != SDLK_q) {
      EXPECT_EQ(listener->presses, 1);
    }
  }
  // Closing the window (and Ctrl+C or SIGTERM, which SDL turns into the same event) ends the run too.
  World world;
  world.MakeCurrent();
  FrontEndOptions options;
  options.headless = true;
  options.frames = 10;
  SdlFrontEnd frontEnd;
  ASSERT_TRUE(frontEnd.Open(options));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(frontEnd.Run(world), 0);
  // The event is handled before the first frame, so the world has not advanced.
  EXPECT_EQ(world.time.frameCount, 0);
}

TEST(WindowTest, TheWindowShowsAtMostSixtyFramesASecondUnlessVsyncPacesMore) {
  EXPECT_EQ(SdlFrontEnd::FrameRateCap(false, 0), 60);
  EXPECT_EQ(SdlFrontEnd::FrameRateCap(false, 144), 60) << "no vsync: held to 60";
  EXPECT_EQ(SdlFrontEnd::FrameRateCap(true, 0), 60) << "vsync promised, rate unknown: held to 60";
  EXPECT_EQ(SdlFrontEnd::FrameRateCap(true, 60), 60);
  EXPECT_EQ(SdlFrontEnd::FrameRateCap(true, 144), 144) << "vsync paces a faster display";

  // A still scene in a window (the dummy driver presents at once, as software GL without vsync does).
  World world;
  world.MakeCurrent();
  world.CreateObject("Main Camera")->AddComponent<Camera>();
  SdlFrontEnd frontEnd;
  ASSERT_TRUE(frontEnd.Open(WindowOnDummy(7)));
  auto start = std::chrono::steady_clock::now();
  frontEnd.Run(world);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The first frame need not wait, so seven frames have six gaps: 6 * 1000 / 60 = 100 ms, less 1
  // ms for tolerance. There is no upper bound, as a busy machine may take longer.
  EXPECT_GE(ms, 6 * 1000.0 / 60 - 1) << "seven frames take at least six sixtieths of a second";
}

}  // namespace
}  // namespace ph::test

namespace ph {
using test::BackKeyListener;
// The macro is used in ph, so the using declaration above brings the class name in from ph::test.
PH_DEFINE_COMPONENT(BackKeyListener, Behaviour)
}  // namespace ph
