// touch-script: prints a random input script for soaks (see TouchScript.h and tools/soak.sh).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/touch-script/TouchScript.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: touch-script SEED LINES [BACK_ONE_IN]   (the script goes to stdout, its size to stderr;\n"
                 "       of the lines that press a key or wait, one in BACK_ONE_IN presses the back key: 8)\n");
    return 2;
  }
  // Gives -1 for anything that is not a whole number from 0 to 100,000,000; that upper bound also
  // keeps the casts to int and uint32 below in range. Testing *text refuses an empty argument,
  // which strtol would read as 0.
  auto number = [](const char* text) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    return *text && !*end && v >= 0 && v <= 100000000 ? v : -1;
  };
  long seed = number(argv[1]), lines = number(argv[2]), back = argc == 4 ? number(argv[3]) : 8;
  // BACK_ONE_IN must be at least 1 because the generator takes a remainder by it, and 0 would
  // divide by zero. A -1 from a bad argument is caught by the same test.
  if (seed < 0 || lines < 0 || back < 1) {
    std::fprintf(stderr, "touch-script: SEED and LINES are whole numbers, BACK_ONE_IN one or more\n");
    return 2;
  }
  ph::soak::TouchScript script = ph::soak::MakeTouchScript(static_cast<std::uint32_t>(seed), static_cast<int>(lines),
                                                           1280, 720, static_cast<int>(back));
  std::fwrite(script.text.data(), 1, script.text.size(), stdout);
  std::fprintf(stderr, "%ld lines, %ld input events, %ld frames\n", lines, script.events, script.frames);
  return 0;
}
