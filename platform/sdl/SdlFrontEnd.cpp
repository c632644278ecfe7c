/*
 * Plays a World either in an SDL window or on an off-screen target. Open picks the display and
 * renderer and has to succeed before Run, which draws through renderer_ without checking it. Each
 * turn of Run feeds device events and then script input to the world, steps it, collects a draw
 * list, draws and presents that list if the picture changed, and sleeps off the rest of the
 * frame's time. A null window_ marks a headless run throughout. The last presented list stays in
 * shown_, both to detect a still scene and to draw the closing screenshot.
 */
#include "platform/sdl/SdlFrontEnd.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"
#include "platform/script/InputScript.h"
#include "platform/sdl/SdlGraphics.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/state/StateSnapshot.h"
#include "platform/system/Application.h"

namespace ph {

namespace {
double NowMs() { return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

// Whether two frames give the same pixels. Pictures made at run time can change under the same sprite, so a
// frame with one is never the same.
bool SamePicture(const DrawList& a, const DrawList& b) {
  // Equal sizes are settled first, so the loops below can index b with a's indices.
  if (a.width != b.width || a.height != b.height || !(a.clearColor == b.clearColor) ||
      a.vertices.size() != b.vertices.size() || a.commands.size() != b.commands.size())
    return false;
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    const DrawVertex &p = a.vertices[i], &q = b.vertices[i];
    if (!(p.position == q.position) || !(p.uv == q.uv) || !(p.color == q.color)) return false;
  }
  for (size_t i = 0; i < a.commands.size(); ++i) {
    const DrawCommand &p = a.commands[i], &q = b.commands[i];
    // Sprites are compared by pointer, not by content, which is why one with a run-time image has
    // to count as changed even when the pointers match.
    if (p.kind != q.kind || p.sprite != q.sprite || (p.sprite && p.sprite->image) || p.builtin != q.builtin ||
        p.rasterScale != q.rasterScale || p.first != q.first || p.count != q.count || p.text != q.text ||
        p.fontPixels != q.fontPixels || p.align != q.align || !std::equal(p.box, p.box + 4, q.box) ||
        !(p.color == q.color) || !(p.clip == q.clip))
      return false;
  }
  return true;
}
}  // namespace

// The clock that startedAtMs has to be read from, because Run subtracts it from NowMs to get the
// first-frame time.
double SdlFrontEnd::ClockMs() { return NowMs(); }

// An empty name, meaning SDL has no current driver, counts as no display.
bool VideoDriverShowsWindows(const std::string& driver) {
  return !driver.empty() && driver != "dummy" && driver != "offscreen" && driver != "evdev";
}

// With vsync a 144 Hz display gives 144; without vsync it gives 60. A 50 Hz display, or an unknown
// rate passed as 0, also gives 60.
double SdlFrontEnd::FrameRateCap(bool vsync, int displayHz) { return vsync && displayHz > 60 ? displayHz : 60; }

SdlFrontEnd::SdlFrontEnd() = default;

SdlFrontEnd::~SdlFrontEnd() {
  // The order matters: renderer_ draws through the window's renderer, which in turn belongs to the
  // window, and all of them need the video subsystem still up.
  renderer_.reset();
  windowRenderer_.reset();
  window_.reset();
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlFrontEnd::Open(const FrontEndOptions& options) {
  options_ = options;
  // A negative startedAtMs means none was given, and the time then counts from here.
  openedAt_ = options.startedAtMs >= 0 ? options.startedAtMs : NowMs();
  // SDL would otherwise mirror touches as mouse events and the reverse, and one press would reach
  // the world twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("No display: ") + SDL_GetError() + " (try --headless)");
    return false;
  }
  // Set as soon as the subsystem is up, so the destructor shuts it down even when a later step
  // makes Open return false.
  videoInit_ = true;
  if (options.headless) {
    renderer_ = SdlRenderer::Offscreen(options.width, options.height);
    return renderer_ != nullptr;
  }
  // Without a usable display SDL quietly takes an off-screen driver, and the game would run for no one.
  const char* name = SDL_GetCurrentVideoDriver();
  std::string driver = name ? name : "";
  // A displayCheck that is set decides alone; the test by driver name is only the default.
  if (!(options.displayCheck ? options.displayCheck(driver) : VideoDriverShowsWindows(driver))) {
    LogError("No display to open the window on (SDL's video driver is '" + driver +
             "'): check DISPLAY or WAYLAND_DISPLAY, or run with --headless to play without a window");
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow("Playhouse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags));
  if (!window_) {
    LogError(std::string("Window not opened: ") + SDL_GetError() + " (try --headless)");
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), 320, 180);
  // Kept for a window that starts in fullscreen: the first ToggleFullscreen then leaves it and
  // needs a size and position to go back to.
  windowedW_ = options.width;
  windowedH_ = options.height;
  windowedX_ = windowedY_ = SDL_WINDOWPOS_CENTERED;
  SetWindowIcon();
  windowRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  // The software fallback does not ask for vsync; the cap below is worked out from the flags of
  // whichever renderer was created.
  if (!windowRenderer_) windowRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!windowRenderer_) {
    LogError(std::string("Renderer not created: ") + SDL_GetError());
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(windowRenderer_.get());
  SDL_RendererInfo info;
  SDL_DisplayMode mode;
  if (SDL_GetRendererInfo(windowRenderer_.get(), &info) == 0) {
    Log(std::string("Renderer: ") + info.name);
    int displayHz = SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 ? mode.refresh_rate : 0;
    frameCap_ = FrameRateCap(info.flags & SDL_RENDERER_PRESENTVSYNC, displayHz);
  }
  return true;
}

// The size is in drawable pixels, which on a high-DPI display can exceed the window's size in
// points.
void SdlFrontEnd::SyncScreen(World& world) {
  int w = options_.width, h = options_.height;
  if (window_) SDL_GetRendererOutputSize(windowRenderer_.get(), &w, &h);
  world.screen = {w, h};
}

void SdlFrontEnd::SetWindowIcon() {
  std::string file = Assets::PathOf("icons/playhouse.svg");
  InitSdlImageAndText();
  SurfaceHandle icon(IMG_Load(file.c_str()));
  if (!icon) {
    LogWarning("Window icon " + file + " not loaded: " + IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window_.get(), icon.get());
}

void SdlFrontEnd::ToggleFullscreen() {
  if (!window_) return;
  SDL_Window* w = window_.get();
  if (!(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
    // Saved before the switch, since afterwards SDL would report the fullscreen geometry.
    SDL_GetWindowSize(w, &windowedW_, &windowedH_);
    SDL_GetWindowPosition(w, &windowedX_, &windowedY_);
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(w, 0);
  // Without a window manager nothing gives the window its size back, and it would stay screen-sized.
  SDL_SetWindowSize(w, windowedW_, windowedH_);
  SDL_SetWindowPosition(w, windowedX_, windowedY_);
}

// Drains the whole queue even after a quit event, so `running` may turn false while later events
// still reach the world.
void SdlFrontEnd::PumpEvents(World& world, bool& running) {
  int winW = world.screen.width, winH = world.screen.height;  // off-screen: events come in target pixels
  if (window_) SDL_GetWindowSize(window_.get(), &winW, &winH);
  // A window 600 points high with 1200 drawable pixels gives sy = 2, so a click at y = 50 lands at
  // 1200 - 100 = 1100. The max keeps a zero-sized window from dividing by zero.
  float sx = float(world.screen.width) / float(std::max(winW, 1));
  float sy = float(world.screen.height) / float(std::max(winH, 1));
  // Window points (origin top left) to drawable pixels (origin bottom left).
  auto toScreen = [&](int x, int y) { return Vec2{float(x) * sx, float(world.screen.height) - float(y) * sy}; };
  // Turns SDL's finger ids into small stable numbers, the indices of fingers_, where -1 marks a
  // free slot. With fingers 0 and 1 down, lifting 0 frees its slot for the next touch while 1
  // keeps its number. An unknown id gives -1 unless `add` is set.
  auto fingerNumber = [&](SDL_FingerID id, bool add) -> int {
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == id) return int(i);
    if (!add) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == -1) {
        fingers_[i] = id;
        return int(i);
      }
    fingers_.push_back(id);
    return int(fingers_.size()) - 1;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:  // shown, exposed, resized, restored: what the window showed may be gone
        redraw_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
          world.input.MouseDown(toScreen(e.button.x, e.button.y));
        else
          world.input.MouseUp(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) world.input.MouseMove(toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window from the top left, so y = 0.25 on
        // a 1200-pixel screen becomes 900 from the bottom.
        Vec2 p{e.tfinger.x * float(world.screen.width), (1 - e.tfinger.y) * float(world.screen.height)};
        int f = fingerNumber(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        // A move or lift of a finger whose press was not seen is dropped.
        if (f < 0) break;
        if (e.type == SDL_FINGERDOWN) {
          world.input.TouchDown(f, p);
        } else if (e.type == SDL_FINGERMOTION) {
          world.input.TouchMove(f, p);
        } else {
          world.input.TouchUp(f, p);
          // Freed rather than erased, as erasing would renumber the fingers after it.
          fingers_[size_t(f)] = -1;
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        SDL_Scancode sc = e.key.keysym.scancode;
        bool down = e.type == SDL_KEYDOWN;
        // Q is matched by key symbol and so follows the keyboard layout; the keys below go by
        // scancode, their physical position.
        if (down && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
          Log("Ctrl+Q: quitting");
          running = false;
        } else if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) {
          if (!e.key.repeat) world.input.BackKey(down);
          // Marks a press from a real key, so that a back press fed by a script cannot end the run
          // through backQuits.
          if (down && !e.key.repeat) backKeyFromDevice_ = true;
        } else if (down && !e.key.repeat && sc == SDL_SCANCODE_F11) {
          ToggleFullscreen();
        } else if (down && !e.key.repeat && sc == SDL_SCANCODE_F1) {
          frameOptions.debugOverlay = !frameOptions.debugOverlay;
        }
        break;
      }
      default:
        break;
    }
  }
}

// "out/shot.png" with n = 2 and label "menu" gives "out/shot-2-menu.png". An empty file uses the
// fallback's name, and a file without an extension borrows the fallback's: "out/run" becomes
// "out/run-1.json" for "state.json".
std::string SdlFrontEnd::MarkPath(const std::string& file, const std::string& fallback, int n,
                                  const std::string& label) {
  namespace fs = std::filesystem;
  fs::path base = file.empty() ? fs::path(fallback) : fs::path(file);
  std::string stem = base.stem().string() + "-" + std::to_string(n) + (label.empty() ? "" : "-" + label);
  std::string extension = base.has_extension() ? base.extension().string() : fs::path(fallback).extension().string();
  return (base.parent_path() / (stem + extension)).string();
}

// Reads back what was last drawn, so in a window it has to run after Draw and before the present.
bool SdlFrontEnd::TakeScreenshot(const std::string& path) {
  Image image;
  if (!renderer_->ReadPixels(image)) {
    LogError("Screenshot " + path + " not taken: " + SDL_GetError());
    return false;
  }
  // Forces the fourth byte of each pixel, its alpha, to opaque, so blending leaves no see-through
  // areas in the PNG.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  if (!SavePng(image, path)) return false;
  Log("Screenshot " + path);
  return true;
}

// Returns 1 if a screenshot or state snapshot failed and 0 otherwise; such a failure does not stop
// the run.
int SdlFrontEnd::Run(World& world) {
  SdlGraphics graphics(world);
  Graphics::Install(&graphics);
  DrawList list;
  bool running = true;
  int status = 0;
  int marks = 0;
  long frame = 0;
  long total = options_.frames;
  // A headless run with neither a frame count nor a script would have no end of its own, so it
  // gets 120 frames, two seconds of game time.
  if (options_.headless && total < 0 && !options_.script) total = 120;
  double last = NowMs();
  SyncScreen(world);
  bool quit = false;  // the player ended the run (rather than the frames or the script running out)
  while (running) {
    if (total >= 0 && frame >= total) break;
    // The script cannot be null here: a headless run without one was given a frame count above.
    if (options_.headless && total < 0 && options_.script->finished()) break;
    PumpEvents(world, running);
    if (!running) {
      quit = true;
      break;
    }
    InputScript::FrameActions actions;
    // Comes after the device events and before Step, so this frame's step takes the scripted input
    // too.
    if (options_.script) actions = options_.script->BeginFrame(world);
    if (actions.quit) {
      Log("Script: quitting");
      quit = true;
      break;
    }
    if (actions.toggleDebug) frameOptions.debugOverlay = !frameOptions.debugOverlay;
    // Repeated each frame because the events may have resized the window or toggled fullscreen.
    SyncScreen(world);
    double now = NowMs();
    // Headless frames advance by a fixed 1/60 s, so the step does not depend on how fast the
    // machine runs.
    float dt = options_.headless ? 1.0f / 60.0f : float((now - last) / 1000.0);
    last = now;
    world.Step(dt);
    // Until a scene uses the back key (by asking for it), the key quits, as it leaves an app on a phone.
    bool backQuits = backKeyFromDevice_ && world.input.BackKeyDownUnheard();
    // Cleared each frame, so a press can only quit in the frame that received it.
    backKeyFromDevice_ = false;
    if (backQuits) Log("Back key: nothing in this scene uses it; quitting");
    CollectFrame(world, list, frameOptions);
    // A window keeps showing its last picture while nothing changes: a still scene costs next to nothing.
    bool draw = !window_ || redraw_ || !actions.screenshots.empty() || !SamePicture(list, shown_);
    if (draw) {
      renderer_->Draw(list);
      ++framesDrawn_;
    }
    // Marks are taken between drawing and presenting, as the back buffer's content is undefined
    // after a present. A mark also forces the draw above, even in a still scene.
    for (const std::string& label : actions.screenshots) {
      // Counts through the whole run, so repeated labels get distinct files, and a mark's picture
      // and state share one number.
      ++marks;
      if (!TakeScreenshot(MarkPath(options_.screenshot, "screenshot.png", marks, label))) status = 1;
      if (!options_.state.empty() && !WriteStateSnapshot(world, MarkPath(options_.state, "state.json", marks, label)))
        status = 1;
    }
    if (window_ && draw) {
      // Skipped when nothing was drawn, since presenting an undrawn back buffer could show stale
      // content. The swap keeps the presented list for the next comparison and leaves the older
      // one to be refilled.
      SDL_RenderPresent(windowRenderer_.get());
      std::swap(list, shown_);
      redraw_ = false;
    }
    if (frame == 0) {
      firstFrameMs_ = NowMs() - openedAt_;
      Log("First frame after " + std::to_string(int(firstFrameMs_)) + " ms");
    }
    if (window_) {
      // Vsync may be promised and not given (software GL, no compositor): the cap holds either way.
      double wait = 1000.0 / frameCap_ - (NowMs() - now);
      // At a cap of 60 a frame has 16.7 ms, so one that took 5 ms sleeps about 11.7. Waits of half
      // a millisecond or less are skipped.
      if (wait > 0.5) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
    }
    ++frame;
    // Checked at the end of the turn, so the frame in which the quit was asked for is still drawn
    // and its marks taken.
    if (Application::quitRequested() || backQuits) {
      running = false;
      quit = true;
    }
  }
  // Runs before the closing screenshot and snapshot, so the snapshot is written after whatever the
  // callback does. Reaching the frame count does not call it.
  if (quit && options_.onQuit) options_.onQuit();
  if (!options_.screenshot.empty() && frame > 0) {
    if (window_) renderer_->Draw(shown_);  // what was presented is not there to read back
    if (!TakeScreenshot(options_.screenshot)) status = 1;
  }
  // Unlike the screenshot, this is written even when no frame ran.
  if (!options_.state.empty() && !WriteStateSnapshot(world, options_.state)) status = 1;
  if (options_.script && !options_.script->finished()) LogWarning("The run ended before the script did");
  // `graphics` is local to this call, so the installed pointer would dangle after the return.
  Graphics::Install(nullptr);
  return status;
}

}  // namespace ph
