// The whole game's running costs: the update and the software draw (1280 x 720) of one frame in the busiest room
// of each house, and the memory held after visiting every room of both houses five times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/FrameCollector.h"
#include "platform/sdl/SdlRenderer.h"
#include "progress/GameManager.h"
#include "tools/content-audit/ShippedContent.h"

namespace ph {
namespace {

double ResidentMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::vector<std::string> Rooms() {
  std::vector<std::string> rooms;
  for (const std::string& scene : content::ShippedScenes(PLAYHOUSE_SOURCE_DIR "/assets/scenes"))
    if (content::IsRoom(scene)) rooms.push_back(scene);
  return rooms;
}

struct Game {
  explicit Game(int house) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    GameManager::houseSelected = house;
  }
  // The room as a player finds it: opened, cleared, its stars out and its items settled.
  void Enter(const std::string& room) {
    d.LoadScene(room);
    d.StepSeconds(2);
  }
  void Draw() {
    CollectFrame(d.world, list);
    target->Draw(list);
  }
  HeadlessDriver d{1.0f / 60.0f, 1280, 720};
  std::unique_ptr<SdlRenderer> target = SdlRenderer::Offscreen(1280, 720);
  DrawList list;
};

// The room with the most to update and to draw in that house: the most live objects once it has settled.
std::string BusiestRoom(int house) {
  std::string busiest;
  size_t most = 0;
  for (const std::string& room : Rooms()) {
    Game game(house);
    game.Enter(room);
    if (game.d.world.ObjectCount() > most) {
      most = game.d.world.ObjectCount();
      busiest = room;
    }
  }
  return busiest;
}

void BM_RoomFrameUpdate(benchmark::State& state) {
  const int house = int(state.range(0));
  const std::string room = BusiestRoom(house);
  Game game(house);
  game.Enter(room);
  for (auto _ : state) game.d.Step();
  state.SetLabel(room + ", house " + std::to_string(house + 1));
  state.counters["objects"] = double(game.d.world.ObjectCount());
}
BENCHMARK(BM_RoomFrameUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RoomFrameSoftwareDraw(benchmark::State& state) {
  const int house = int(state.range(0));
  const std::string room = BusiestRoom(house);
  Game game(house);
  game.Enter(room);
  game.Draw();  // pictures rasterised once, as the room's first frame does
  for (auto _ : state) game.Draw();
  state.SetLabel(room + ", house " + std::to_string(house + 1));
  state.counters["draw_commands"] = double(game.list.commands.size());
}
BENCHMARK(BM_RoomFrameSoftwareDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every room of both houses, five rounds, each room opened, settled and drawn; resident memory after the first
// round and after the fifth.
void BM_EveryRoomOfBothHousesFiveTimes(benchmark::State& state) {
  for (auto _ : state) {
    Game game(0);
    auto round = [&] {
      for (int house : {0, 1}) {
        GameManager::houseSelected = house;
        for (const std::string& room : Rooms()) {
          game.Enter(room);
          game.Draw();
        }
      }
    };
    round();
    double afterOne = ResidentMB();
    for (int i = 1; i < 5; ++i) round();
    double afterFive = ResidentMB();
    state.counters["rss_after_1_MB"] = afterOne;
    state.counters["rss_after_5_MB"] = afterFive;
    state.counters["rss_growth_MB"] = afterFive - afterOne;
  }
}
BENCHMARK(BM_EveryRoomOfBothHousesFiveTimes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
