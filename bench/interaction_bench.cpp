/*
 * Measures item handling in a crowded room: picking an item up and dropping it, and following a
 * finger that drags it. Each benchmark builds its own Room, and its timed loop calls ItemMover and
 * Interactable directly instead of stepping whole frames, so the rest of a frame's work stays out
 * of the numbers. ItemMover::selectedItem and CameraController::stop are static and outlive a
 * Room, so the pick loop resets both itself.
 */
#include <benchmark/benchmark.h>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteView.h"
#include "platform/tween/MotionTween.h"

namespace ph {
namespace {

// A busy room: 500 items on a 25 × 20 grid over the floor and walls, 100 shelves with two points each.
struct Room {
  HeadlessDriver d;
  ItemMover* mover = nullptr;
  std::vector<Interactable*> items;

  Room() {
    World& w = d.world;
    SceneObject* cam = w.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    SceneObject* bg = w.CreateObject("Background");
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 3000;
    sprite->height = 1000;
    bg->AddComponent<SpriteView>()->sprite = SpriteRef(sprite);
    SceneObject* hub = w.CreateObject("Touch");
    // Kept inactive until bgTransform is set and both components are attached, so that activation
    // finds the hub complete.
    hub->SetActive(false);
    hub->AddComponent<MainScript>()->bgTransform = bg;
    mover = hub->AddComponent<ItemMover>();
    hub->SetActive(true);
    cam->AddComponent<CameraController>();
    SceneObject* floor = w.CreateObject("Floor");
    floor->tag = "Ground";
    floor->SetPosition({0, -2, 0});
    auto* fs = floor->AddComponent<HitShape>();
    fs->size = {30, 3};
    fs->offset = {0, -1.5f};
    fs->isTrigger = true;

    std::vector<HitShape*> areas;
    for (int i = 0; i < 100; ++i) {
      SceneObject* a = w.CreateObject("Shelf " + std::to_string(i));
      a->SetActive(false);
      a->SetPosition({float(i % 20) * 1.4f - 14, float(i / 20) * 1.2f - 1.5f, 0});
      auto* s = a->AddComponent<HitShape>();
      s->size = {1.2f, 0.4f};
      s->isTrigger = true;
      // The points, 0.25 to either side of the middle, must hang under the shelf before it is
      // activated with isAutoGet set.
      for (int p = 0; p < 2; ++p) w.CreateObject("Point", a)->SetLocalPosition({p * 0.5f - 0.25f, 0, 0});
      a->AddComponent<PlacingObjectData>()->isAutoGet = true;
      a->SetActive(true);
      areas.push_back(s);
    }
    for (int i = 0; i < 500; ++i) {
      SceneObject* o = w.CreateObject("Item " + std::to_string(i));
      o->SetPosition({float(i % 25) * 1.15f - 14, float(i / 25) * 0.45f - 4.8f, 0});
      auto* v = o->AddComponent<SpriteView>();
      v->sortingOrder = i;
      SceneObject* part = w.CreateObject("Part", o);
      part->AddComponent<SpriteView>()->sortingOrder = i + 1;
      auto* s = o->AddComponent<HitShape>();
      s->size = {0.4f, 0.4f};
      s->offset = {0, 0.2f};
      auto* it = o->AddComponent<Interactable>();
      // Five different shelves per item, scattered over the grid: item 1 gets 7, 20, 33, 46 and
      // 59.
      for (int k = 0; k < 5; ++k)
        it->arrayOfAreasToCollideWith.push_back(areas[static_cast<size_t>((i * 7 + k * 13) % 100)]);
      items.push_back(it);
    }
    d.Step(2);
  }
};

void BM_PickAndDrop(benchmark::State& state) {
  Room room;
  size_t i = 0;
  for (auto _ : state) {
    // The drop below reads i after this increment: item 0 is dropped with i = 1, at (-12.6, -0.3),
    // where shelf 21 stands.
    Interactable* it = room.items[i++ % room.items.size()];
    Vec3 p = it->sceneObject().position();
    room.mover->OnTouchBegin({room.d.ToScreen({p.x, p.y + 0.2f, 0}).x, room.d.ToScreen({p.x, p.y + 0.2f, 0}).y, 0});
    // Dropped over a shelf every other time, on the floor otherwise.
    it->sceneObject().SetPosition(i % 2 ? Vec3{float(i % 20) * 1.4f - 14, float(i % 5) * 1.2f - 1.5f, 0} : p);
    ItemMover::selectedItem = nullptr;
    it->InteractedWith();
    state.PauseTiming();
    // No frame runs in this loop, so a tween left on the item would not end by itself and would
    // still be there when its turn comes again.
    MotionTween::KillAll(it->sceneObject());
    it->ResetMe();
    it->sceneObject().SetPosition(p);
    room.mover->stop = false;
    CameraController::stop = false;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PickAndDrop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DragFollow(benchmark::State& state) {
  Room room;
  // Item 260 stands near the middle of the view, at (-2.5, -0.3); the touch lands 0.2 higher, in
  // the centre of its hit shape.
  Interactable* it = room.items[260];
  Vec3 p = it->sceneObject().position();
  room.d.TouchDown(room.d.ToScreen({p.x, p.y + 0.2f, 0}));
  room.d.Step();
  float x = 0;
  for (auto _ : state) {
    // Sweeps right by 0.05 a pass and jumps back to -5 once past 5, so the item moves on every
    // pass.
    x = x > 5 ? -5 : x + 0.05f;
    room.d.world.input.TouchMove(0, room.d.ToScreen({x, -3, 0}));
    room.d.world.input.NewFrame();
    room.mover->OnTouchMoved();
    Physics2D::Of(room.d.world).Sync();  // the moved shape is brought up to date, as the next query would
  }
  benchmark::DoNotOptimize(it->sceneObject().position());
}
BENCHMARK(BM_DragFollow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
