#include "platform/script/InputScript.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace ph {

namespace {
bool Number(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == '\0';
}

bool Count(const std::string& s, int& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 7) return false;
  out = std::atoi(s.c_str());
  return true;
}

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
      if (!v.empty() && v.back() == 's') {
        v.pop_back();
        if (!Number(v, l.a[0]) || l.a[0] < 0) return fail("bad number of seconds '" + w[1] + "'");
        l.op = Op::WaitSeconds;
      } else {
        if (!Count(v, l.count)) return fail("bad number of frames '" + w[1] + "'");
        l.op = Op::Wait;
      }
    } else if (verb == "key") {
      if (w.size() != 2 || (w[1] != "back" && w[1] != "escape" && w[1] != "f1"))
        return fail("expected 'key back', 'key escape' or 'key f1'");
      l.op = Op::Key;
      l.text = w[1];
    } else if (verb == "screenshot") {
      if (w.size() > 2) return fail("expected 'screenshot' or 'screenshot LABEL'");
      l.op = Op::Shot;
      if (w.size() == 2) l.text = w[1];
    } else {
      if (verb == "touch" || verb == "mouse") {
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
        l.count = 10;
        points = 2;
      } else {
        return fail("unknown command '" + raw.substr(raw.find_first_not_of(" \t")) + "'");
      }
      if (i < w.size() && w[i] == "world") {
        l.world = true;
        ++i;
      }
      for (int k = 0; k < points * 2; ++k, ++i)
        if (i >= w.size() || !Number(w[i], l.a[k]))
          return fail("expected " + std::to_string(points * 2) + " coordinates");
      while (i < w.size()) {
        if (w[i] == "finger" && i + 1 < w.size() && !l.mouse && Count(w[i + 1], l.finger)) {
          i += 2;
        } else if (w[i] == "frames" && i + 1 < w.size() && l.op == Op::Drag && Count(w[i + 1], l.count) &&
                   l.count > 0) {
          i += 2;
        } else {
          return fail("unexpected '" + w[i] + "'");
        }
      }
    }
    lines.push_back(std::move(l));
  }
  lines_ = std::move(lines);
  next_ = 0;
  waitFrames_ = 0;
  waitUntil_ = -1;
  scheduled_.clear();
  return true;
}

bool InputScript::LoadFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) {
    LogError("Script " + path + " could not be read");
    return false;
  }
  std::ostringstream s;
  s << f.rdbuf();
  std::string error;
  if (!Parse(s.str(), path, &error)) {
    LogError(error);
    return false;
  }
  return true;
}

void InputScript::Schedule(size_t framesFromNow, Feed f) {
  while (scheduled_.size() <= framesFromNow) scheduled_.emplace_back();
  scheduled_[framesFromNow].push_back(std::move(f));
}

void InputScript::Run(const Line& l, World& world, FrameActions& actions) {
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
      waitFrames_ = 1;
      yield_ = true;
      break;
    case Op::Drag: {
      Vec2 q = ToScreen(world, l.world, l.a[2], l.a[3]);
      Schedule(0, down(p));
      for (int i = 1; i <= l.count; ++i) {
        float t = float(i) / float(l.count);
        Schedule(size_t(i), move({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}));
      }
      Schedule(size_t(l.count) + 1, up(q));
      waitFrames_ = l.count + 1;
      yield_ = true;
      break;
    }
    case Op::Wait:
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
        Schedule(0, [](World& w) { w.input.BackKey(true); });
        Schedule(1, [](World& w) { w.input.BackKey(false); });
      }
      break;
    case Op::Shot:
      actions.screenshots.push_back(l.text);
      break;
  }
}

InputScript::FrameActions InputScript::BeginFrame(World& world) {
  FrameActions actions;
  if (waitFrames_ > 0) {
    --waitFrames_;
  } else if (waitUntil_ >= 0 && world.time.unscaledTime + 1e-4 < waitUntil_) {
    // still waiting
  } else {
    waitUntil_ = -1;
    yield_ = false;
    while (next_ < lines_.size() && !yield_) Run(lines_[next_++], world, actions);
  }
  if (!scheduled_.empty()) {
    for (const Feed& f : scheduled_.front()) f(world);
    scheduled_.pop_front();
  }
  return actions;
}

}  // namespace ph
