#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/DataFolder.h"
#include "platform/render/Assets.h"

int main(int argc, char** argv) {
  std::string scene = "demo";
  int frames = 120;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scene" && i + 1 < argc)
      scene = argv[++i];
    else if (a == "--frames" && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (a == "--data-dir" && i + 1 < argc)
      ph::DataFolder::SetOverride(argv[++i]);
    else if (a == "--help" || a == "-h") {
      std::printf("usage: playhouse [--scene NAME] [--frames N] [--data-dir DIR]\n");
      return 0;
    }
  }
  std::string assets = ph::FindAssetsFolder(argv[0]);
  ph::Assets::SetRoot(assets);
  ph::HeadlessDriver driver;
  driver.world.SetScenesFolder(assets + "/scenes");
  if (!driver.LoadScene(scene)) return 1;
  driver.Step(frames);
  for (const auto& l : driver.log.Lines()) std::printf("%s\n", l.text.c_str());
  return 0;
}
