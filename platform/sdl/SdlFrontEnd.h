#pragma once

#include <memory>
#include <string>

#include "platform/render/FrameCollector.h"
#include "platform/sdl/SdlHandles.h"

namespace ph {

class World;
class InputScript;
class SdlRenderer;

struct FrontEndOptions {
  bool headless = false;    // software rendering off-screen: no display needed
  bool fullscreen = false;  // windowed otherwise
  int width = 1280;
  int height = 720;
  int frames = -1;         // frames to run; -1: until closed (headless: until the script ends, or 120)
  std::string screenshot;  // the last frame goes here; script marks go beside it, numbered
  InputScript* script = nullptr;
  double startedAtMs = -1;  // SdlFrontEnd::ClockMs() when the program started; Open's time if unset
};

// Runs a world with SDL: a resizable high-DPI window with a vsync'd frame loop (F11 fullscreen, F1 debug
// overlay, Escape or the back key as the back key), or the same frames drawn off-screen at a fixed 60 Hz.
// Mouse and finger events become the world's input, with the origin at the bottom left of the drawable.
class SdlFrontEnd {
 public:
  SdlFrontEnd();
  ~SdlFrontEnd();
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  // Initialises SDL's video and opens the window or the off-screen target. False (logged) when it cannot.
  bool Open(const FrontEndOptions& options);
  // Runs frames until the window closes, the game quits or the headless frames are done.
  // Returns 0, or 1 when a screenshot could not be written.
  int Run(World& world);

  FrameOptions frameOptions;
  // Milliseconds from the start (see FrontEndOptions) to the first frame shown.
  double firstFrameMs() const { return firstFrameMs_; }
  static double ClockMs();

 private:
  void PumpEvents(World& world, bool& running);
  void ToggleFullscreen();
  void SyncScreen(World& world);
  bool TakeScreenshot(const std::string& path);
  std::string MarkPath(int n, const std::string& label) const;

  FrontEndOptions options_;
  bool videoInit_ = false;
  WindowHandle window_;
  RendererHandle windowRenderer_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::vector<long long> fingers_;  // SDL finger ids by our finger number
  double openedAt_ = 0;
  double firstFrameMs_ = 0;
};

}  // namespace ph
