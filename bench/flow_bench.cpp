// Walking the house: the cost of a scene change (the old scene goes, the next scene file is read and built, its
// first frame is run and drawn) without the deliberate waits of the doors and the loading screen, and the memory
// held after walking the five rooms twenty times through the loading screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flow/LoadingScene.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/FrameCollector.h"
#include "platform/sdl/SdlRenderer.h"

namespace ph {
namespace {

const std::vector<std::string> kRooms = {"3. Bedroom Scene", "4. Washroom Scene", "5. Kitchen Scene", "6. Lounge Scene",
                                         "7. Lawn Scene"};

double ResidentMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct House {
  House() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  }
  // The old scene goes, the next one is built from its file, runs its first frame and is drawn.
  void Switch(const std::string& scene) {
    d.LoadScene(scene);
    d.Step();
    CollectFrame(d.world, list);
    target->Draw(list);
  }
  HeadlessDriver d{1.0f / 60.0f, 1280, 720};
  std::unique_ptr<SdlRenderer> target = SdlRenderer::Offscreen(1280, 720);
  DrawList list;
};

// One switch per iteration, room after room, each through the loading screen as the game goes. The first round
// (pictures rasterised for the first time) is measured apart as first_visit_max_ms.
void BM_SwitchScene(benchmark::State& state) {
  House house;
  double firstVisitMax = 0;
  std::vector<std::string> order;
  for (const std::string& room : kRooms) {
    order.push_back("LoadingScene");
    order.push_back(room);
  }
  double firstBuildMax = 0, firstDrawMax = 0;
  for (const std::string& scene : order) {
    auto start = std::chrono::steady_clock::now();
    house.d.LoadScene(scene);
    house.d.Step();
    auto built = std::chrono::steady_clock::now();
    CollectFrame(house.d.world, house.list);
    house.target->Draw(house.list);
    auto drawn = std::chrono::steady_clock::now();
    firstBuildMax = std::max(firstBuildMax, std::chrono::duration<double, std::milli>(built - start).count());
    firstDrawMax = std::max(firstDrawMax, std::chrono::duration<double, std::milli>(drawn - built).count());
    firstVisitMax = std::max(firstVisitMax, std::chrono::duration<double, std::milli>(drawn - start).count());
  }
  size_t next = 0;
  double slowest = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    house.Switch(order[next]);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, ms);
    state.SetIterationTime(ms / 1000);
    next = (next + 1) % order.size();
  }
  state.counters["slowest_ms"] = slowest;
  state.counters["first_visit_max_ms"] = firstVisitMax;
  state.counters["first_visit_build_max_ms"] = firstBuildMax;  // the scene goes, the next is read and built
  state.counters["first_visit_draw_max_ms"] = firstDrawMax;    // its pictures rasterised and drawn the first time
}
BENCHMARK(BM_SwitchScene)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The five rooms walked twenty times through the loading screen (its full three seconds each time), drawn every
// tenth frame; resident memory after the first walk and after the last.
void BM_WalkTheHouseTwentyTimes(benchmark::State& state) {
  for (auto _ : state) {
    House house;
    house.Switch(kRooms[0]);
    auto draw = [&] {
      CollectFrame(house.d.world, house.list);
      house.target->Draw(house.list);
    };
    auto walk = [&] {
      for (int room = 2; room <= 6; ++room) {
        LoadingScene::LoadScene(room);
        for (int frame = 0; frame < 60 * 5 && house.d.world.activeSceneName() != kRooms[size_t(room - 2)]; ++frame) {
          house.d.Step();
          if (frame % 10 == 0) draw();
        }
        for (int frame = 0; frame < 30; ++frame) {
          house.d.Step();
          if (frame % 10 == 0) draw();
        }
      }
    };
    walk();
    double after1 = ResidentMB();
    for (int i = 1; i < 20; ++i) walk();
    double after20 = ResidentMB();
    state.counters["rss_after_1_MB"] = after1;
    state.counters["rss_after_20_MB"] = after20;
    state.counters["rss_growth_MB"] = after20 - after1;
    state.counters["scene"] = house.d.world.activeSceneName() == kRooms.back() ? 1 : 0;
  }
}
BENCHMARK(BM_WalkTheHouseTwentyTimes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
