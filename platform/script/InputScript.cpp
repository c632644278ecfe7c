/*
 * Plays a text script of taps, drags, waits, keys and screenshots into a world's input. Parse
 * turns the text into checked lines, and BeginFrame, called once per frame, runs lines until one
 * yields, then delivers the input due in that frame. Input goes through a queue with one slot per
 * frame, so a tap or drag can spread its events over later frames while the script waits.
 * Screenshots, quitting and the debug toggle are handed back to the caller as FrameActions.
 */
#include "platform/script/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/ReadFile.h"
#include "platform/scene/World.h"

namespace ph {

namespace {
// Bounds on what one line may ask for: an hour of frames, coordinates within the game's reach.
constexpr int kMaxFrames = 60 * 60 * 60;
constexpr float kMaxWaitSeconds = 60 * 60;
constexpr int kMaxFinger = 99;
constexpr size_t kMaxScriptBytes = size_t{64} << 20;

// Written as a number (strtof's forms, "inf" and "nan" included).
bool Numeral(const std::string& s, float& out) {
  // The whole word must be used up by strtof, so "12px" is refused. "1e999" passes here as
  // infinity and is turned down by Number.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == '\0';
}

// Past a float it reads as infinite; too small to tell from 0 is fine.
bool Number(const std::string& s, float& out) { return Numeral(s, out) && std::isfinite(out); }

bool Coordinate(const std::string& s, float& out) { return Number(s, out) && IsUsableCoordinate(out); }

bool Count(const std::string& s, int& out, int max = kMaxFrames) {
  // Digits only, so no sign or fraction gets through. At most seven of them keeps the value within
  // an int for atoi.
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 7) return false;
  out = std::atoi(s.c_str());
  return out <= max;
}

// Tells a proper whole number that is too big from a word that is no number, so the error can name
// the limit.
bool TooLarge(const std::string& s, int max) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos &&
         (s.size() > 7 || std::atoi(s.c_str()) > max);
}

// Converts when the line runs, not when it is parsed, so a world position follows the camera of
// that frame. The point is taken at z = 0.
Vec2 ToScreen(World& world, bool isWorld, float x, float y) {
  if (!isWorld) return {x, y};
  Camera* cam = Camera::Main(world);
  if (!cam) {
    LogWarning("Script: no main camera for world coordinates; taken as screen pixels");
    return {x, y};
  }
  return cam->WorldToScreenPoint({x, y, 0}).xy();
}
}  // namespace

// Checks the whole text and stops at the first bad line, giving its number. The script held so far
// is replaced only if every line is good.
bool InputScript::Parse(const std::string& text, const std::string& source, std::string* error) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = source + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++number;
    // A '#' starts a comment anywhere in a line, even inside a word.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    Line l;
    l.number = number;
    size_t i = 0;
    const std::string& verb = w[0];
    if (verb == "wait") {
      if (w.size() != 2) return fail("expected 'wait FRAMES' or 'wait SECONDSs'");
      std::string v = w[1];
      // The suffix picks the unit: "wait 30" is 30 frames, "wait 0.5s" is half a second.
      if (!v.empty() && v.back() == 's') {
        v.pop_back();
        if (!Number(v, l.a[0]) || l.a[0] < 0) return fail("bad number of seconds '" + Excerpt(w[1]) + "'");
        if (l.a[0] > kMaxWaitSeconds)
          return fail("'wait " + Excerpt(w[1]) + "' is too long: at most " + std::to_string(int(kMaxWaitSeconds)) +
                      " seconds");
        l.op = Op::WaitSeconds;
      } else {
        if (TooLarge(v, kMaxFrames))
          return fail("'wait " + Excerpt(w[1]) + "' is too long: at most " + std::to_string(kMaxFrames) + " frames");
        if (!Count(v, l.count)) return fail("bad number of frames '" + Excerpt(w[1]) + "'");
        l.op = Op::Wait;
      }
    } else if (verb == "key") {
      if (w.size() != 2 || (w[1] != "back" && w[1] != "escape" && w[1] != "f1"))
        return fail("expected 'key back', 'key escape' or 'key f1'");
      l.op = Op::Key;
      l.text = w[1];
    } else if (verb == "quit") {
      if (w.size() != 1) return fail("expected 'quit' alone");
      l.op = Op::Quit;
    } else if (verb == "screenshot") {
      if (w.size() > 2) return fail("expected 'screenshot' or 'screenshot LABEL'");
      l.op = Op::Shot;
      if (w.size() == 2) l.text = w[1];
    } else {
      if (verb == "touch" || verb == "mouse") {
        // Without "touch" or "mouse" the first word is the action itself, so "tap 100 200" is a
        // touch.
        l.mouse = verb == "mouse";
        ++i;
      }
      if (i >= w.size()) return fail("expected down, move, up, tap or drag after '" + verb + "'");
      const std::string& action = w[i++];
      int points;
      if (action == "down" || action == "move" || action == "up") {
        l.op = action == "down"   ? (l.mouse ? Op::MouseDown : Op::TouchDown)
               : action == "move" ? (l.mouse ? Op::MouseMove : Op::TouchMove)
                                  : (l.mouse ? Op::MouseUp : Op::TouchUp);
        points = 1;
      } else if (action == "tap") {
        l.op = Op::Tap;
        points = 1;
      } else if (action == "drag") {
        l.op = Op::Drag;
        // Ten moves unless "frames" says otherwise.
        l.count = 10;
        points = 2;
      } else {
        return fail("unknown command '" + Excerpt(raw.substr(raw.find_first_not_of(" \t"))) + "'");
      }
      if (i < w.size() && w[i] == "world") {
        l.world = true;
        ++i;
      }
      for (int k = 0; k < points * 2; ++k, ++i) {
        // Checked in two steps for the sake of the message: a missing or non-numeric word is
        // reported differently from a number out of range.
        if (i >= w.size() || !Numeral(w[i], l.a[k]))
          return fail("expected " + std::to_string(points * 2) + " coordinates");
        if (!Coordinate(w[i], l.a[k]))
          return fail("coordinate '" + Excerpt(w[i]) + "' is out of reach: give a number from -" +
                      std::to_string(int(kFarthestCoordinate)) + " to " + std::to_string(int(kFarthestCoordinate)));
      }
      // Options may come in any order. "finger" is refused for the mouse, and "frames" for
      // anything but a drag or for a count of 0.
      while (i < w.size()) {
        if (w[i] == "finger" && i + 1 < w.size() && !l.mouse && Count(w[i + 1], l.finger, kMaxFinger)) {
          i += 2;
        } else if (w[i] == "frames" && i + 1 < w.size() && l.op == Op::Drag && Count(w[i + 1], l.count) &&
                   l.count > 0) {
          i += 2;
        } else if (int max = w[i] == "finger" ? kMaxFinger : kMaxFrames;
                   (w[i] == "finger" || w[i] == "frames") && i + 1 < w.size() && TooLarge(w[i + 1], max)) {
          return fail("'" + w[i] + " " + Excerpt(w[i + 1]) + "' is too many: at most " + std::to_string(max));
        } else {
          return fail("unexpected '" + Excerpt(w[i]) + "'");
        }
      }
    }
    lines.push_back(std::move(l));
  }
  lines_ = std::move(lines);
  // Playback restarts from the first line, and waits and queued input of the former script are
  // dropped.
  next_ = 0;
  waitFrames_ = 0;
  waitUntil_ = -1;
  scheduled_.clear();
  return true;
}

bool InputScript::LoadFile(const std::string& path) {
  std::string text, error;
  if (!ReadWholeFile(path, kMaxScriptBytes, text, &error)) {
    LogError("Script " + path + " could not be read (" + error + ")");
    return false;
  }
  if (!Parse(text, path, &error)) {
    LogError(error);
    return false;
  }
  // An empty script still counts as loaded.
  if (lines_.empty()) LogWarning("Script " + path + " holds no commands; it plays nothing");
  return true;
}

// Slot 0 is delivered in the current frame. A feed that is itself running must use 1 or more,
// since slot 0 is the list being walked then.
void InputScript::Schedule(size_t framesFromNow, Feed f) {
  while (scheduled_.size() <= framesFromNow) scheduled_.emplace_back();
  scheduled_[framesFromNow].push_back(std::move(f));
}

// Makes move i of d.count. The feed keeps `this` to queue its successor, so the script object must
// stay in place while a drag is under way.
InputScript::Feed InputScript::DragStep(const Drag& d, int i) {
  return [this, d, i](World& w) {
    float t = float(i) / float(d.count);
    // Step 3 of 10 from x 100 to x 200 gives 130. The last step uses the end point itself, free of
    // rounding.
    Vec2 at = i < d.count ? Vec2{d.from.x + (d.to.x - d.from.x) * t, d.from.y + (d.to.y - d.from.y) * t} : d.to;
    d.mouse ? w.input.MouseMove(at) : w.input.TouchMove(d.finger, at);
    if (i < d.count) {
      Schedule(1, DragStep(d, i + 1));
    } else {
      Schedule(1, [d](World& next) { d.mouse ? next.input.MouseUp(d.to) : next.input.TouchUp(d.finger, d.to); });
    }
  };
}

void InputScript::Run(const Line& l, World& world, FrameActions& actions) {
  // The position is worked out now and captured by value, so a release queued for a later frame
  // lands where the press did even if the camera moves.
  Vec2 p = ToScreen(world, l.world, l.a[0], l.a[1]);
  int finger = l.finger;
  bool mouse = l.mouse;
  auto down = [mouse, finger](Vec2 at) {
    return [=](World& w) { mouse ? w.input.MouseDown(at) : w.input.TouchDown(finger, at); };
  };
  auto move = [mouse, finger](Vec2 at) {
    return [=](World& w) { mouse ? w.input.MouseMove(at) : w.input.TouchMove(finger, at); };
  };
  auto up = [mouse, finger](Vec2 at) {
    return [=](World& w) { mouse ? w.input.MouseUp(at) : w.input.TouchUp(finger, at); };
  };
  switch (l.op) {
    case Op::TouchDown:
    case Op::MouseDown:
      // No yield here, so lines that follow run in the same frame: two "touch down" lines with
      // different fingers press together.
      Schedule(0, down(p));
      break;
    case Op::TouchMove:
    case Op::MouseMove:
      Schedule(0, move(p));
      break;
    case Op::TouchUp:
    case Op::MouseUp:
      Schedule(0, up(p));
      break;
    case Op::Tap:
      Schedule(0, down(p));
      Schedule(1, up(p));
      // The release goes out during this one waited frame, and the next line runs in the frame
      // after it.
      waitFrames_ = 1;
      yield_ = true;
      break;
    case Op::Drag: {
      Vec2 q = ToScreen(world, l.world, l.a[2], l.a[3]);
      Schedule(0, down(p));
      // Each move feeds the next one a frame later, so a long drag holds one step at a time.
      Schedule(1, DragStep({p, q, l.count, mouse, finger}, 1));
      // Covers the moves and the release: with 10 moves the press is in frame 0, the moves in 1 to
      // 10, the release in 11, and the next line runs in frame 12.
      waitFrames_ = l.count + 1;
      yield_ = true;
      break;
    }
    case Op::Wait:
      // The current frame counts as the first. "wait 3" skips two more and goes on in the third
      // frame from now; "wait 0" does not pause at all.
      waitFrames_ = std::max(l.count - 1, 0);
      yield_ = l.count > 0;
      break;
    case Op::WaitSeconds:
      waitUntil_ = world.time.unscaledTime + l.a[0];
      yield_ = true;
      break;
    case Op::Key:
      if (l.text == "f1") {
        actions.toggleDebug = true;
      } else {
        // The key goes down now and up in the next frame, but the script does not wait for that.
        Schedule(0, [](World& w) { w.input.BackKey(true); });
        Schedule(1, [](World& w) { w.input.BackKey(false); });
      }
      break;
    case Op::Shot:
      actions.screenshots.push_back(l.text);
      break;
    case Op::Quit:
      actions.quit = true;
      yield_ = true;
      break;
  }
}

InputScript::FrameActions InputScript::BeginFrame(World& world) {
  FrameActions actions;
  // The kinds of wait are checked before any line runs. The small slack in the time test keeps a
  // clock that rounds just short of the target from costing another frame.
  if (waitFrames_ > 0) {
    --waitFrames_;
  } else if (waitUntil_ >= 0 && world.time.unscaledTime + 1e-4 < waitUntil_) {
    // still waiting
  } else {
    waitUntil_ = -1;
    yield_ = false;
    while (next_ < lines_.size() && !yield_) Run(lines_[next_++], world, actions);
  }
  // Runs in waiting frames too, which is how taps and drags finish. One slot is removed per call,
  // so calling this more or less than once per frame would shift the timing.
  if (!scheduled_.empty()) {
    for (const Feed& f : scheduled_.front()) f(world);
    scheduled_.pop_front();
  }
  return actions;
}

}  // namespace ph
