#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/FrameCollector.h"
#include "platform/sdl/SdlHandles.h"

namespace ph {

class World;
class InputScript;
class SdlRenderer;

// Whether SDL's video driver of that name shows windows on a screen: "dummy" and "offscreen", which SDL falls
// back to when there is no usable display, do not.
bool VideoDriverShowsWindows(const std::string& driver);

struct FrontEndOptions {
  bool headless = false;    // software rendering off-screen: no display needed
  bool fullscreen = false;  // windowed otherwise
  int width = 1280;
  int height = 720;
  int frames = -1;         // frames to run; -1: until closed (headless: until the script ends, or 120)
  std::string screenshot;  // the last frame goes here; script marks go beside it, numbered
  std::string state;       // a state snapshot of the end goes here; script marks go beside it, numbered alike
  InputScript* script = nullptr;
  // Called once after the last frame when the run ends because the player quit: the window closed (also
  // Ctrl+C and SIGTERM), Ctrl+Q, the back key that nothing asked for, Application::Quit, a script's `quit`.
  // Not when the frames or the script ran out. The world is still whole; the game saves what it must.
  std::function<void()> onQuit;
  double startedAtMs = -1;  // SdlFrontEnd::ClockMs() when the program started; Open's time if unset
  // Asked with the video driver SDL gave before a window opens; tests swap it to open windows on "dummy".
  std::function<bool(const std::string& driver)> displayCheck = VideoDriverShowsWindows;
};

// Runs a world with SDL: a resizable high-DPI window whose frames are held to 60 a second unless vsync paces
// them (F11 fullscreen, F1 debug overlay, Escape or the back key as the back key; Ctrl+Q quits, and so does
// the back key when nothing in the scene asked for it), or the same frames drawn off-screen at a fixed 60 Hz.
// Mouse and finger events become the world's input, with the origin at the bottom left of the drawable.
class SdlFrontEnd {
 public:
  SdlFrontEnd();
  ~SdlFrontEnd();
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  // Initialises SDL's video and opens the window or the off-screen target. False (logged) when it cannot,
  // and for a window when SDL found no display to show it on.
  bool Open(const FrontEndOptions& options);
  // Runs frames until the window closes, the game quits or the headless frames are done.
  // Returns 0, or 1 when a screenshot could not be written.
  int Run(World& world);

  FrameOptions frameOptions;
  // Milliseconds from the start (see FrontEndOptions) to the first frame shown.
  double firstFrameMs() const { return firstFrameMs_; }
  // Frames drawn so far; a window skips the frames that would show the same picture again.
  long framesDrawn() const { return framesDrawn_; }
  static double ClockMs();
  // The most frames a second the window shows: 60, or the display's rate when vsync paces presents at more.
  static double FrameRateCap(bool vsync, int displayHz);
  SDL_Window* window() const { return window_.get(); }

 private:
  void PumpEvents(World& world, bool& running);
  void ToggleFullscreen();
  void SetWindowIcon();
  void SyncScreen(World& world);
  bool TakeScreenshot(const std::string& path);
  // FILE-N.EXT or FILE-N-LABEL.EXT beside `file` (`fallback` without one).
  static std::string MarkPath(const std::string& file, const std::string& fallback, int n, const std::string& label);

  FrontEndOptions options_;
  bool videoInit_ = false;
  WindowHandle window_;
  RendererHandle windowRenderer_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::vector<long long> fingers_;                                     // SDL finger ids by our finger number
  int windowedW_ = 0, windowedH_ = 0, windowedX_ = 0, windowedY_ = 0;  // before going fullscreen
  bool backKeyFromDevice_ = false;                                     // this frame
  double frameCap_ = 60;
  DrawList shown_;  // what the window shows
  bool redraw_ = true;
  long framesDrawn_ = 0;
  double openedAt_ = 0;
  double firstFrameMs_ = 0;
};

}  // namespace ph
