// Start-up of the game: the playhouse executable from launch to its first frame, headless, of the demo scene
// and of the main menu the game starts at, and the most memory it holds on the way. Each iteration is a fresh
// process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

void StartupToFirstFrame(benchmark::State& state, const std::string& scene) {
  std::string command = "exec '";
  command += PLAYHOUSE_BINARY_DIR;
  command += "/playhouse' --headless --frames 1 --scene '" + scene + "' --data-dir /tmp/playhouse-startup-bench 2>&1";
  double firstFrameMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
      state.SkipWithError("playhouse did not start");
      return;
    }
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
      int ms = 0;
      if (std::sscanf(line, "[info] First frame after %d ms", &ms) == 1) firstFrameMs = ms;
    }
    int status = pclose(p);
    auto end = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError("playhouse failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["first_frame_ms"] = firstFrameMs;  // from main() to the first frame drawn (last run)
  state.counters["peak_rss_MB"] = double(children.ru_maxrss) / 1024.0;
}
void BM_StartupToFirstFrame(benchmark::State& state) { StartupToFirstFrame(state, "demo"); }
// The game's first scene, with its ads service, icon fetcher (no server: the request fails) and pop-ups.
void BM_StartupToMainMenu(benchmark::State& state) { StartupToFirstFrame(state, "1. Main Menu Scene"); }

// Wall time per run covers loading the program, the first frame and shutting down.
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToMainMenu)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
