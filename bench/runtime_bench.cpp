/*
 * Measures the runtime underneath the game: whole frames with behaviours, tweens and waiting
 * tasks, showing and hiding a room, physics queries, and loading a scene file. The frame
 * benchmarks share BuildRoom and the query benchmarks share QueryWorld, both of which fill a
 * HeadlessDriver's world before the timing starts. Frame and show costs are also run at 250, 1000
 * and 4000 objects to see how they grow.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/tween/MotionTween.h"
#include "platform/tween/TweenManager.h"

namespace ph {

// Per-frame work of a typical prop: a small transform change.
class BenchWobble : public Behaviour {
  PH_COMPONENT_TYPE(BenchWobble)
 public:
  float speed = 1;
  void OnFrame() override {
    Vec3 p = sceneObject().localPosition();
    p.x += speed * world().time.deltaTime;
    // Wraps round to the left edge, so a prop keeps moving however many frames the benchmark runs.
    if (p.x > 10) p.x = -10;
    sceneObject().SetLocalPosition(p);
  }
};
// Names the speed field, which the scene written by WriteBigScene sets to 0.5 in place of the
// default 1.
PH_DEFINE_COMPONENT(BenchWobble, Behaviour, speed)

class BenchWaiter : public Behaviour {
  PH_COMPONENT_TYPE(BenchWaiter)
 public:
  void OnStarted() override { StartTask(Wait()); }
  // About 31 years of scene time, so the task is still pending in every measured frame.
  TimedTask Wait() { co_await WaitSeconds(1e9); }
};
PH_DEFINE_COMPONENT(BenchWaiter, Behaviour)

namespace {

// The counts overlap from item 0 upwards. With 1000, 500, 200 and 100, item 50 has a wobble, a
// tween and a task, item 300 only the wobble, and item 700 none of them.
void BuildRoom(World& w, int objects, int behaviours, int tweens, int tasks) {
  for (int i = 0; i < objects; ++i) {
    SceneObject* o = w.CreateObject("Item " + std::to_string(i));
    // Props spread over a room 20 x 12 units, a little apart, like furniture and toys.
    o->SetPosition({float(i % 40) * 0.5f - 10, float(i / 40) * 0.48f - 6, 0});
    auto* v = o->AddComponent<SpriteView>();
    v->sortingOrder = i;
    auto* s = o->AddComponent<HitShape>();
    s->size = {0.3f, 0.3f};
    if (i < behaviours) o->AddComponent<BenchWobble>();
    // Lasts 10,000 seconds, so that the tween is still running while frames are timed.
    if (i < tweens) MotionTween::Scale(*o, 1.3f, 1e4f);
    if (i < tasks) o->AddComponent<BenchWaiter>();
  }
}

void BM_Frame(benchmark::State& state) {
  HeadlessDriver d;
  BuildRoom(d.world, 1000, 500, 200, 100);
  d.Step(2);
  for (auto _ : state) d.Step();
  state.counters["tasks"] = double(d.world.tasks.Count());
  state.counters["tweens"] = double(TweenManager::Of(d.world).Count());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_FrameScaling(benchmark::State& state) {
  HeadlessDriver d;
  int n = int(state.range(0));
  // The same proportions as BM_Frame, which equals the case n = 1000. A larger n adds rows upwards
  // at the same spacing, so the room grows taller but no denser.
  BuildRoom(d.world, n, n / 2, n / 5, n / 10);
  d.Step(2);
  for (auto _ : state) d.Step();
  state.SetComplexityN(n);
}
BENCHMARK(BM_FrameScaling)->Arg(250)->Arg(1000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_ShowObjects(benchmark::State& state) {
  // Activating a hidden room of N objects: creation, enabling and shapes entering physics.
  HeadlessDriver d;
  int n = int(state.range(0));
  SceneObject* room = d.world.CreateObject("Room");
  // Hidden before the children are made, so that their activation falls into the timed loop.
  room->SetActive(false);
  for (int i = 0; i < n; ++i) {
    SceneObject* o = d.world.CreateObject("Item", room);
    o->SetPosition({float(i % 60) * 0.3f, float(i / 60) * 0.3f, 0});
    o->AddComponent<HitShape>()->size = {0.2f, 0.2f};
    o->AddComponent<SpriteView>();
  }
  for (auto _ : state) {
    room->SetActive(true);
    d.Step();
    // Hiding is timed as well, and is needed for the next pass to have something to show.
    room->SetActive(false);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ShowObjects)->Arg(250)->Arg(1000)->Arg(4000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

struct QueryWorld {
  HeadlessDriver d;
  QueryWorld() {
    for (int i = 0; i < 2000; ++i) {
      SceneObject* o = d.world.CreateObject("S");
      // A room-like spread: 50 columns by 40 rows over 20 x 8 units.
      o->SetPosition({float(i % 50) * 0.4f - 10, float(i / 50) * 0.2f - 4, 0});
      auto* s = o->AddComponent<HitShape>();
      s->size = {0.3f, 0.15f};
      s->isTrigger = i % 3 == 0;
    }
    // Brings the 2000 new shapes into physics here, so that the first timed query does not pay for
    // it.
    Physics2D::Of(d.world).Sync();
  }
};

void BM_OverlapCircle(benchmark::State& state) {
  QueryWorld q;
  float x = 0;
  for (auto _ : state) {
    x = x > 9 ? -9 : x + 0.37f;
    // Spans y = 0 to 0.2, touching the rows placed at both heights.
    auto hits = Physics2D::Of(q.d.world).OverlapCircleAll({x, 0.1f}, 0.1f);
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_OverlapCircle)->Unit(benchmark::kMicrosecond);

void BM_RaycastAllDown(benchmark::State& state) {
  QueryWorld q;
  float x = 0;
  size_t hitsSeen = 0;
  for (auto _ : state) {
    x = x > 9 ? -9 : x + 0.37f;
    // Starts above the top row at y = 3.8. Shapes 0.3 wide stand 0.4 apart, so the ray meets one
    // column of at most 40 shapes or slips through a gap and meets none.
    auto hits = Physics2D::Of(q.d.world).RaycastAll({x, 5}, {0, -1});
    // Overwritten on every pass, so the counter shows the last ray only, not an average.
    hitsSeen = hits.size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = double(hitsSeen);
}
BENCHMARK(BM_RaycastAllDown)->Unit(benchmark::kMicrosecond);

std::string WriteBigScene() {
  nlohmann::json objects = nlohmann::json::array();
  // Each item brings a child, so the file holds 2000 objects. In the position, i % 40 and i / 40
  // are worked out as integers first: item 85 stands at (2.5, 0.6).
  for (int i = 0; i < 1000; ++i) {
    objects.push_back({{"name", "Item " + std::to_string(i)},
                       {"tag", "prop"},
                       {"position", {i % 40 * 0.5, i / 40 * 0.3, 0}},
                       {"components",
                        {{{"type", "SpriteView"}, {"sortingOrder", i}, {"sortingLayerName", "Default"}},
                         {{"type", "HitShape"}, {"size", {0.4, 0.4}}, {"isTrigger", i % 2 == 0}},
                         {{"type", "BenchWobble"}, {"speed", 0.5}}}},
                       {"children", {{{"name", "Point"}, {"position", {0, 0.2}}}}}});
  }
  auto path = std::filesystem::temp_directory_path() / "playhouse-bench-scene.json";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before its path is returned.
  std::ofstream(path) << nlohmann::json{{"objects", objects}}.dump();
  return path.string();
}

void BM_LoadSceneFile(benchmark::State& state) {
  std::string path = WriteBigScene();
  for (auto _ : state) {
    // A new world for each pass keeps the objects from piling up; making and destroying it is part
    // of the measured time.
    HeadlessDriver d;
    bool ok = AddSceneFile(d.world, path);
    benchmark::DoNotOptimize(ok);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
