/*
 * Drives the SDL front end, the picture capture and the demo scene without a visible window. The
 * front-end tests open an SdlFrontEnd with options, feed it through an input script or SDL's event
 * queue, let Run() step the world, and then check the files, the return code, the quit hook or the
 * input the world saw. Open() comes before any event is pushed and before Run(), and one opened
 * front end can run several times. The capture tests go through the graphics interface directly,
 * and the demo tests step the real scene with a HeadlessDriver.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/demo/DemoBounce.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/FrameCollector.h"
#include "platform/render/Graphics.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/script/InputScript.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlGraphics.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"
#include "tests/frontend/PixelKit.h"

namespace ph::test {

// What the world's input showed, frame by frame, while SDL events came in.
class InputLog : public Behaviour {
  PH_COMPONENT_TYPE(InputLog)
 public:
  // One entry for each frame, empty when nothing came in, so the index tells the frame.
  std::vector<std::string> lines;
  void OnFrame() override {
    const Input& in = world().input;
    std::string l;
    for (int i = 0; i < in.touchCount(); ++i)
      l += "touch" + std::to_string(in.GetTouch(i).fingerId) + "@" + std::to_string(int(in.GetTouch(i).position.x)) +
           "," + std::to_string(int(in.GetTouch(i).position.y)) + " ";
    // The mouse is noted only in frames without a touch, so a touch that also acts as the mouse is
    // not listed twice.
    if (!in.touchCount() && in.GetMouseButtonDown())
      l += "mouse@" + std::to_string(int(in.mousePosition().x)) + "," + std::to_string(int(in.mousePosition().y)) + " ";
    if (in.GetBackKeyDown()) l += "back ";
    lines.push_back(l);
  }
};

namespace {

namespace fs = std::filesystem;

// Two marks in the script, one without a name and one called "shelf", must give two numbered
// files, the second with its name added. The last frame goes to the plain file name and takes no
// number, so there is no third numbered file.
TEST(FrontEndTest, AHeadlessRunWritesEveryScreenshotMarkAndTheLastFrame) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  TempAssets assets;
  assets.Solid("red", "#ff0000");
  fs::path out = assets.root / "shots";
  fs::create_directories(out);

  World world;
  world.MakeCurrent();
  UiSystem ui(world);
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 1;
  SceneObject* sprite = world.CreateObject("red");
  sprite->AddComponent<SpriteView>()->sprite = Assets::Sprite("sprites/red.svg");
  InputScript script;
  ASSERT_TRUE(script.Parse("wait 2\nscreenshot\nwait 3\nscreenshot shelf\n", "marks", nullptr));

  FrontEndOptions options;
  options.headless = true;
  options.width = 160;
  options.height = 90;
  options.screenshot = (out / "shot.png").string();
  options.script = &script;
  {
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(world), 0);
  }
  EXPECT_EQ(world.time.frameCount, 6) << "the run ends with the script";
  for (const char* name : {"shot-1.png", "shot-2-shelf.png", "shot.png"}) {
    ASSERT_TRUE(fs::exists(out / name)) << name;
    Image img = ReadPng(out / name);
    EXPECT_EQ(img.width, 160);
    EXPECT_EQ(img.height, 90);
    EXPECT_TRUE(Near(PixelAt(img, 80, 45), {255, 0, 0})) << name;
  }
  EXPECT_FALSE(fs::exists(out / "shot-3.png"));

  // A screenshot that cannot be written is an error of the run, not a crash.
  options.screenshot = (assets.root / "no-such-folder" / "x.png").string();
  options.script = nullptr;
  // Without a script the frame limit ends the run. Run() still finishes, but returns 1 and logs
  // the file it could not write.
  options.frames = 2;
  LogCapture log;
  SdlFrontEnd again;
  ASSERT_TRUE(again.Open(options));
  EXPECT_EQ(again.Run(world), 1);
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "x.png not written"));
}

// The game saves the room it is in when the player quits; a run that only runs out of frames is no quitting.
TEST(FrontEndTest, QuittingCallsTheQuitHookOnceAndRunningOutDoesNot) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  World world;
  world.MakeCurrent();
  SceneObject* cam = world.CreateObject("Main Camera");
  cam->AddComponent<Camera>();
  int quits = 0;
  // -1 marks a hook that has not been called, since no frame has that number.
  long frameAtQuit = -1;
  FrontEndOptions options;
  options.headless = true;
  options.width = 64;
  options.height = 36;
  options.onQuit = [&] {
    ++quits;
    frameAtQuit = world.time.frameCount;
  };
  InputScript quitting;
  // The long wait after "quit" would keep the run going for 50 more frames if quitting did not end
  // it.
  ASSERT_TRUE(quitting.Parse("wait 3\nquit\nwait 50\n", "quit", nullptr));
  options.script = &quitting;
  {
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(world), 0);
  }
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(frameAtQuit, 3) << "with the world as the last frame left it";

  InputScript waiting;
  ASSERT_TRUE(waiting.Parse("wait 3\n", "wait", nullptr));
  options.script = &waiting;
  {
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(world), 0);
  }
  // The other way of running out: no script, just a limit of two frames. Like the script that
  // simply ended, it must leave the count at 1.
  options.script = nullptr;
  options.frames = 2;
  {
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(world), 0);
  }
  EXPECT_EQ(quits, 1);

  // Ctrl+Q and the window closing (SIGTERM and Ctrl+C come as that) do call it.
  for (bool closeWindow : {true, false}) {
    // The limit makes sure the run ends even if the event is missed; the missing quit then shows
    // in the final count.
    options.frames = 100;
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    SDL_Event e{};
    if (closeWindow) {
      e.type = SDL_QUIT;
    } else {
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_q;
      e.key.keysym.mod = KMOD_LCTRL;
    }
    // Pushed after Open(), so that SDL is running, and before Run(), which finds it waiting in the
    // queue.
    SDL_PushEvent(&e);
    EXPECT_EQ(frontEnd.Run(world), 0);
  }
  // One quit from the script and one from each of the two events.
  EXPECT_EQ(quits, 3);
}

// Each Run() lasts one frame, so the events pushed before it end up together in one line of the
// log. Four runs give the four lines compared at the end.
TEST(FrontEndTest, SdlEventsBecomeInputWithTheOriginAtTheBottomLeft) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  World world;
  world.MakeCurrent();
  world.input.mouseAsTouch = false;  // the mouse seen as its own pointer
  auto* log = world.CreateObject("log")->AddComponent<InputLog>();
  FrontEndOptions options;
  options.headless = true;
  options.width = 200;
  options.height = 100;
  options.frames = 1;
  SdlFrontEnd frontEnd;
  ASSERT_TRUE(frontEnd.Open(options));
  // SDL_PushEvent copies the event and returns 1 when it was queued, so the caller can clear and
  // reuse its own. A failed ASSERT leaves only this lambda, not the test.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  // SDL counts from the top and the world from the bottom: 100 - 10 gives the 90 in the log.
  e.button.y = 10;  // ten pixels below the top
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  push(e);
  EXPECT_EQ(frontEnd.Run(world), 0);
  e = {};
  e.type = SDL_FINGERDOWN;
  // SDL's large id must show up as finger 0. Finger positions are fractions of the window: 0.5 *
  // 200 is 100 across, and 0.25 * 100 is 25 from the top, so 75 from the bottom.
  e.tfinger.fingerId = 987654;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F1;
  push(e);
  EXPECT_EQ(frontEnd.Run(world), 0);
  e = {};
  // The frame in which the finger lifts still reports the touch at its last place, hence the
  // repeated third line.
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 987654;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  EXPECT_EQ(frontEnd.Run(world), 0);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;  // the mouse SDL makes of a touch is not a pointer of its own
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  push(e);
  EXPECT_EQ(frontEnd.Run(world), 0);
  EXPECT_EQ(log->lines, (std::vector<std::string>{"mouse@20,90 back ", "touch0@100,75 ", "touch0@100,75 ", ""}));
  EXPECT_TRUE(frontEnd.frameOptions.debugOverlay) << "F1";
}

TEST(CaptureTest, ACameraRendersIntoAPictureThatBecomesASprite) {
  TempAssets assets;
  assets.Solid("red", "#ff0000");
  PixelScene scene;
  scene.AddSprite("red", "sprites/red.svg", {0, 0, 0});
  SceneObject* canvas = scene.driver.world.CreateObject("Canvas");
  canvas->AddComponent<UiCanvas>();
  SceneObject* cover = scene.driver.world.CreateObject("Cover", canvas);
  // Far larger than the view, so the picture would be blue everywhere if the interface were drawn
  // into it.
  cover->AddComponent<UiRect>()->size = {5000, 5000};
  cover->AddComponent<UiImage>()->color = {0, 0, 1, 1};
  scene.driver.Step();

  SdlGraphics graphics(scene.driver.world);
  std::shared_ptr<Image> photo = graphics.RenderCamera(*scene.camera, 64, 32);
  ASSERT_EQ(photo->width, 64);
  ASSERT_EQ(photo->height, 32);
  EXPECT_TRUE(Near(PixelAt(*photo, 32, 16), {255, 0, 0})) << "16 pixels a unit: the square spans 24..40";
  EXPECT_TRUE(Near(PixelAt(*photo, 20, 16), {255, 255, 255}));
  EXPECT_TRUE(Near(PixelAt(*photo, 2, 2), {255, 255, 255})) << "the interface is not in the picture";

  std::vector<uint8_t> png = graphics.EncodePng(*photo);
  ASSERT_GT(png.size(), 8u);
  // A PNG file starts with one non-text byte followed by these three letters.
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  Image back;
  ASSERT_TRUE(graphics.DecodePng(png, back));
  EXPECT_EQ(back.width, 64);
  // PNG loses nothing, so the pixels must come back exactly, with no tolerance.
  EXPECT_EQ(back.pixels, photo->pixels);
  {
    LogCapture log;
    Image junk;
    EXPECT_FALSE(graphics.DecodePng({1, 2, 3}, junk));
    EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "PNG not decoded"));
  }

  // The picture as a sprite: 64 x 32 pixels at 32 a unit is 2 x 1 units, drawn 100 x 50 pixels.
  cover->SetActive(false);
  SpriteView* shown = scene.AddSprite("photo", "sprites/red.svg", {0, 0, 0}, 10);
  // The photo covers x 50 to 150, and the red inside it about 87 to 112. The original square
  // behind it spans 75 to 125, so white at x 80 shows that the photo is really drawn on top.
  shown->sprite = MakeImageSprite(photo, 0, 0, 64, 32, {0.5f, 0.5f}, 32);
  Image img = scene.Render();
  EXPECT_TRUE(Near(PixelAt(img, 100, 50), {255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt(img, 80, 50), {255, 255, 255})) << Describe(PixelAt(img, 80, 50));
  // Pixels changed in place show once the picture's version moves on.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) photo->SetPixel(x, y, {0, 1, 0, 1});
  // Marks the pixels as changed, so the next render does not reuse the texture made from the old
  // ones.
  photo->Touch();
  EXPECT_TRUE(Near(PixelAt(scene.Render(), 80, 50), {0, 255, 0}));

  // The part asked for runs past the edges: from 60 only 4 of the 64 columns are left, and from 30
  // only 2 of the 32 rows.
  SpriteRef part = MakeImageSprite(photo, 60, 30, 10, 10);
  EXPECT_EQ(part->width, 4) << "cut to the picture";
  EXPECT_EQ(part->height, 2);
  EXPECT_NE(part->image, photo) << "a part is a copy";
}

// No SdlGraphics is made here. A capture still has the size asked for, filled with the camera's
// background, so callers need not handle a missing picture; encoding returns no bytes.
TEST(CaptureTest, WithoutARendererCapturesArePlainAndCodingFailsWithAWarning) {
  PixelScene scene;
  scene.camera->backgroundColor = {0, 0, 1, 1};
  LogCapture log;
  auto img = Graphics::Current().RenderCamera(*scene.camera, 8, 4);
  EXPECT_EQ(img->width, 8);
  EXPECT_TRUE(Near(PixelAt(*img, 3, 3), {0, 0, 255}));
  EXPECT_TRUE(Graphics::Current().EncodePng(*img).empty());
  EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "No renderer"));
}

// The demo scene as a player meets it: everything it shows loads, and the button counts, clicks and bursts.
class DemoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The asset root is shared by the whole process. It is kept here and put back in TearDown, or
    // later tests would look for their files in the real assets folder.
    previous = Assets::Root();
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    // A failed ASSERT in SetUp skips the test body, so no test looks for objects in a scene that
    // did not load.
    ASSERT_TRUE(d.LoadScene("demo"));
  }
  void TearDown() override { Assets::SetRoot(previous); }
  std::string previous;
  HeadlessDriver d;
};

TEST_F(DemoSceneTest, TheButtonCountsPlaysItsClickAndBurstsConfetti) {
  d.Step(5);
  auto* label = d.Find("Canvas/Press Label")->GetComponent<UiText>();
  auto* confetti = d.Find("Confetti")->GetComponent<ParticleEffect>();
  EXPECT_EQ(label->text, "Pressed 0 times");
  EXPECT_FALSE(confetti->isPlaying());
  // The tap lands on the button. The label must also switch between "1 time" and "2 times".
  d.Tap({1110, 480});
  EXPECT_EQ(label->text, "Pressed 1 time");
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 1);
  EXPECT_TRUE(confetti->isPlaying());
  d.Tap({1110, 480});
  EXPECT_EQ(label->text, "Pressed 2 times");
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 2);
  d.Tap({640, 300});  // the room, not the button
  EXPECT_EQ(d.sound.Count("oneshot"), 2);
}

TEST_F(DemoSceneTest, TheDocumentedScriptPressesTheButton) {
  InputScript script;
  std::ifstream f(PLAYHOUSE_SOURCE_DIR "/docs/demo-press.script");
  std::string text((std::istreambuf_iterator<char>(f)), {});
  std::string error;
  ASSERT_TRUE(script.Parse(text, "demo-press.script", &error)) << error;
  std::vector<std::string> marks;
  // Each turn hands the script's input to the world before the step that reads it. The limit of
  // 600 frames keeps a script that does not finish from hanging the test.
  for (int i = 0; i < 600 && !script.finished(); ++i) {
    for (const auto& m : script.BeginFrame(d.world).screenshots) marks.push_back(m);
    d.Step();
  }
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(d.Find("Canvas/Press Label")->GetComponent<UiText>()->text, "Pressed 1 time");
  // A screenshot mark without a name arrives as an empty string.
  EXPECT_EQ(marks, (std::vector<std::string>{"pressed", ""}));
}

TEST_F(DemoSceneTest, EveryPictureOfTheSceneLoadsAndTheBallBouncesOnItsEvent) {
  auto target = SdlRenderer::Offscreen(1280, 720);
  DrawList list;
  for (int i = 0; i < 61; ++i) d.Step();
  CollectFrame(d.world, list);
  target->Draw(list);
  // Lines above Info level are allowed only when they mention a sound file; a picture that fails
  // to load breaks the test.
  for (const auto& l : d.log.Lines())
    EXPECT_TRUE(l.level == LogLevel::Info || l.text.find("sounds/") != std::string::npos) << l.text;
  int sprites = 0;
  // Counts commands that draw a real picture. Commands without a sprite are passed over, and so
  // are the placeholders that stand in for missing files.
  for (const auto& c : list.commands) sprites += c.sprite && !c.sprite->placeholder;
  EXPECT_GE(sprites, 15);
  // The bounce clip lasts a second with its event at half time: one bounce by 0.5 s, the next at 1.5 s.
  auto* bounce = d.Find("Bouncing Ball")->GetComponent<DemoBounce>();
  EXPECT_EQ(bounce->bounces, 1);
  d.StepSeconds(0.5f);
  EXPECT_EQ(bounce->bounces, 2);
}

}  // namespace
}  // namespace ph::test

namespace ph {
using test::InputLog;
// As the class is in ph::test and the macro in ph, the using declaration above is needed for the
// plain name.
PH_DEFINE_COMPONENT(InputLog, Behaviour)
}  // namespace ph
