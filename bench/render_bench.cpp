// Drawing costs: collecting a frame of 2,000 sprites and drawing it with SDL's software renderer at 1280 x 720.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/FrameCollector.h"
#include "platform/render/SpriteView.h"
#include "platform/sdl/SdlRenderer.h"

namespace ph {
namespace {

namespace fs = std::filesystem;

// Four small pictures, like the props of a busy room.
std::string MakeAssets() {
  fs::path root = fs::temp_directory_path() / "playhouse-render-bench";
  fs::remove_all(root);
  fs::create_directories(root / "sprites");
  const char* colors[] = {"#ef476f", "#ffd166", "#06d6a0", "#118ab2"};
  for (int i = 0; i < 4; ++i)
    std::ofstream(root / "sprites" / ("prop" + std::to_string(i) + ".svg"))
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
        << "<circle cx=\"32\" cy=\"32\" r=\"28\" fill=\"" << colors[i] << "\"/><rect x=\"20\" y=\"20\" width=\"24\" "
        << "height=\"24\" rx=\"6\" fill=\"#ffffff\" opacity=\"0.6\"/></svg>";
  return root.string();
}

struct Room {
  explicit Room(int sprites, bool rotated = false, bool sharedOrders = false) {
    Assets::SetRoot(MakeAssets());
    SceneObject* cam = d.world.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    std::minstd_rand rng(7);
    std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.7f, 4.7f), angle(0, 360);
    for (int i = 0; i < sprites; ++i) {
      SceneObject* o = d.world.CreateObject("prop " + std::to_string(i));
      o->SetPosition({x(rng), y(rng), 0});
      if (rotated) o->SetLocalEulerAngles({0, 0, angle(rng)});
      auto* v = o->AddComponent<SpriteView>();
      v->sprite = Assets::Sprite("sprites/prop" + std::to_string(i % 4) + ".svg");
      v->sortingOrder = sharedOrders ? (i % 4) : i * 35;  // depth-like orders, or one order per kind of prop
    }
    d.Step();
  }
  HeadlessDriver d{1.0f / 60.0f, 1280, 720};
};

// Runs of consecutive commands with the same texture: the geometry calls of an accelerated renderer.
int TextureRuns(const DrawList& list) {
  int runs = 0;
  const Sprite* last = nullptr;
  bool first = true;
  for (const auto& c : list.commands) {
    if (first || c.sprite.get() != last) ++runs;
    last = c.sprite.get();
    first = false;
  }
  return runs;
}

void BM_Collect2000(benchmark::State& state) {
  Room room(2000);
  DrawList list;
  for (auto _ : state) {
    CollectFrame(room.d.world, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["commands"] = double(list.commands.size());
}
BENCHMARK(BM_Collect2000)->Unit(benchmark::kMillisecond);

void DrawSoftware(benchmark::State& state, bool rotated, bool sharedOrders) {
  Room room(2000, rotated, sharedOrders);
  auto target = SdlRenderer::Offscreen(1280, 720);
  DrawList list;
  CollectFrame(room.d.world, list);
  target->Draw(list);  // rasterise the pictures once
  for (auto _ : state) {
    CollectFrame(room.d.world, list);
    target->Draw(list);
  }
  state.counters["sdl_calls"] = double(target->drawCalls());
  state.counters["texture_runs"] = double(TextureRuns(list));
}

// The frame as the game draws it: collection plus the software renderer, 2,000 upright sprites.
void BM_SoftwareFrame2000(benchmark::State& state) { DrawSoftware(state, false, false); }
BENCHMARK(BM_SoftwareFrame2000)->Unit(benchmark::kMillisecond);

// Sprites of one kind sharing an order come out consecutive: few batches for an accelerated renderer.
void BM_SoftwareFrame2000SharedOrders(benchmark::State& state) { DrawSoftware(state, false, true); }
BENCHMARK(BM_SoftwareFrame2000SharedOrders)->Unit(benchmark::kMillisecond);

// Rotated sprites take the triangle path of the software renderer.
void BM_SoftwareFrame2000Rotated(benchmark::State& state) { DrawSoftware(state, true, false); }
BENCHMARK(BM_SoftwareFrame2000Rotated)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
