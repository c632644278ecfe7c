#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ph {

class World;

// A scripted session of input (docs/script-format.md): touches and mouse at screen or world coordinates,
// waits in frames or seconds, key presses and screenshot marks. The front end calls BeginFrame before each
// frame's World::Step; input it feeds is taken by that frame.
class InputScript {
 public:
  // Parses a whole script; on a bad line nothing is kept and `error` reads "SOURCE:LINE: what".
  bool Parse(const std::string& text, const std::string& source, std::string* error);
  // Reads and parses a file; errors are logged.
  bool LoadFile(const std::string& path);

  struct FrameActions {
    std::vector<std::string> screenshots;  // labels ("" when none) of marks taken after this frame is drawn
    bool toggleDebug = false;
    bool quit = false;  // end the run as closing the window does
  };
  // Runs the lines due at the start of this frame and feeds their input into `world`.
  FrameActions BeginFrame(World& world);
  // Every line has run, its input has been fed and its last wait is over.
  bool finished() const { return next_ >= lines_.size() && scheduled_.empty() && waitFrames_ == 0 && waitUntil_ < 0; }
  size_t lineCount() const { return lines_.size(); }

 private:
  enum class Op {
    TouchDown,
    TouchMove,
    TouchUp,
    MouseDown,
    MouseMove,
    MouseUp,
    Tap,
    Drag,
    Wait,
    WaitSeconds,
    Key,
    Shot,
    Quit
  };
  struct Line {
    Op op;
    bool world = false;  // coordinates are world units
    float a[4] = {0, 0, 0, 0};
    int finger = 0;
    int count = 0;  // frames
    bool mouse = false;
    std::string text;  // key name or screenshot label
    int number = 0;    // line number in the file
  };
  using Feed = std::function<void(World&)>;
  struct Drag {
    Vec2 from, to;
    int count;
    bool mouse;
    int finger;
  };
  void Run(const Line& l, World& world, FrameActions& actions);
  Feed DragStep(const Drag& d, int i);  // the i-th move of a drag, which schedules the rest
  void Schedule(size_t framesFromNow, Feed f);

  std::vector<Line> lines_;
  size_t next_ = 0;
  long waitFrames_ = 0;
  bool yield_ = false;
  double waitUntil_ = -1;
  std::deque<std::vector<Feed>> scheduled_;  // input for the coming frames, this one first
};

}  // namespace ph
