#pragma once

// Random input scripts (docs/script-format.md) for soaks: taps, drags, touches of several fingers left down
// or lifted in any order, the mouse, waits and the back key, at places a finger can reach and at places none
// can: the corners and edges, the ends of what a script takes, values too small to tell from 0, and world
// coordinates far past the room.

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace ph::soak {

struct TouchScript {
  std::string text;
  long events = 0;  // input events it feeds: a tap is 2, a drag its moves and 2
  long frames = 0;  // frames it takes, waits included
};

// `backKeyOneIn`: of the lines that press a key or wait, one in that many press the back key (which leaves a room).
inline TouchScript MakeTouchScript(std::uint32_t seed, int lines, int width = 1280, int height = 720,
                                   int backKeyOneIn = 8) {
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); };
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  auto coordinate = [&](double size) -> std::string {
    std::ostringstream s;
    s.precision(9);
    switch (pick(10)) {
      case 0:
        s << (pick(2) ? 0.0 : size);
        break;  // an edge
      case 1:
        s << (pick(2) ? -1000000 : 1000000);
        break;  // the farthest a script takes
      case 2:
        s << (pick(2) ? -999999.94 : 1e-38);
        break;  // just inside; nearly nothing
      case 3:
        s << (pick(2) ? -0.0 : 1.4e-45);
        break;  // the smallest float there is
      case 4:
        s << uniform(-100 * size, 100 * size);
        break;  // far off the screen
      default:
        s << uniform(0, size);
        break;  // on the screen
    }
    return s.str();
  };
  auto place = [&](bool world) {
    if (!world) return coordinate(width) + " " + coordinate(height);
    std::ostringstream s;
    s.precision(9);
    if (pick(4) == 0)
      s << (pick(2) ? -1000000 : 1000000) << " " << uniform(-1000000, 1000000);  // world units past any room
    else
      s << uniform(-16, 16) << " " << uniform(-6, 6);  // in and around the room
    return s.str();
  };

  TouchScript out;
  std::ostringstream s;
  s << "# touch-script seed " << seed << ", " << lines << " lines\n";
  for (int i = 0; i < lines; ++i) {
    bool world = pick(3) == 0;
    std::string at = world ? "world " : "";
    int finger = pick(4) == 0 ? pick(4) : 0;
    std::string fingerText = finger ? " finger " + std::to_string(finger) : "";
    switch (pick(12)) {
      case 0:
      case 1:
        s << "tap " << at << place(world) << "\n";
        out.events += 2;
        out.frames += 2;
        break;
      case 2:
      case 3:
      case 4: {
        int moves = 1 + pick(pick(8) == 0 ? 120 : 12);
        s << (pick(4) == 0 ? "mouse drag " : "touch drag ") << at << place(world) << " " << place(world) << " frames "
          << moves << "\n";
        out.events += moves + 2;
        out.frames += moves + 2;
        break;
      }
      case 5:
        s << "touch down " << at << place(world) << fingerText << "\n";
        ++out.events;
        break;
      case 6:
        s << "touch move " << at << place(world) << fingerText << "\n";
        ++out.events;
        break;
      case 7:
        s << "touch up " << at << place(world) << fingerText << "\n";
        ++out.events;
        break;
      case 8: {
        static const char* kMouse[] = {"down", "move", "up"};
        s << "mouse " << kMouse[pick(3)] << " " << at << place(world) << "\n";
        ++out.events;
        break;
      }
      case 9:
        if (pick(backKeyOneIn) == 0) {
          s << "key back\n";
          out.events += 2;
        } else {
          s << "wait 0.05s\n";
          out.frames += 3;
        }
        break;
      default: {
        int frames = pick(6);
        s << "wait " << frames << "\n";
        out.frames += frames;
        break;
      }
    }
  }
  out.text = s.str();
  return out;
}

}  // namespace ph::soak
