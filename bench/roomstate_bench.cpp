// The room saver on a big room: 300 items, 20 switches and 100 objects whose parents are saved. Saving (the
// record, the encoding, the file written beside and renamed over the old one) and the restore's work once its
// 1 s wait is over (the file read and checked, parents, switches replayed, items placed and sorted, areas
// refreshed).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/MainScript.h"
#include "core/PlacingObjectData.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/DataFolder.h"
#include "platform/render/SpriteView.h"
#include "platform/tween/MotionTween.h"
#include "roomstate/MyLevelData.h"
#include "roomstate/StateSaverAndLoader.h"
#include "roomstate/SwitcherObject.h"

namespace ph {
namespace {

struct Room {
  std::filesystem::path folder;
  HeadlessDriver d;
  StateSaverAndLoader* saver = nullptr;

  Room() {
    char name[] = "/tmp/playhouse-saver-bench-XXXXXX";
    folder = mkdtemp(name);
    DataFolder::SetOverride(folder.string());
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
    hub->SetActive(false);
    hub->AddComponent<MainScript>()->bgTransform = bg;
    hub->AddComponent<ItemMover>();
    hub->SetActive(true);
    cam->AddComponent<CameraController>();
    SceneObject* floor = w.CreateObject("Floor");
    floor->tag = "Ground";
    floor->SetPosition({0, -2, 0});
    auto* fs = floor->AddComponent<HitShape>();
    fs->size = {30, 3};
    fs->offset = {0, -1.5f};
    fs->isTrigger = true;

    SceneObject* so = w.CreateObject("StateSaverAndLoader");
    so->SetActive(false);
    saver = so->AddComponent<StateSaverAndLoader>();
    std::vector<HitShape*> areas;
    for (int i = 0; i < 10; ++i) {
      SceneObject* a = w.CreateObject("Shelf " + std::to_string(i));
      a->SetActive(false);
      a->SetPosition({float(i) * 2.8f - 14, 1.5f, 0});
      auto* s = a->AddComponent<HitShape>();
      s->size = {2.4f, 0.4f};
      s->isTrigger = true;
      saver->arrayOfAllObjects.emplace_back(a);
      for (int p = 0; p < 2; ++p) {
        SceneObject* point = w.CreateObject("Point", a);
        point->SetLocalPosition({p * 1.0f - 0.5f, 0, 0});
        saver->arrayOfAllObjects.emplace_back(point);
      }
      auto* area = a->AddComponent<PlacingObjectData>();
      area->isAutoGet = true;
      saver->arrayOfPlacingObjectsToRefresh.emplace_back(area);
      a->SetActive(true);
      areas.push_back(s);
    }
    for (int i = 0; i < 300; ++i) {
      SceneObject* o = w.CreateObject("Item " + std::to_string(i));
      o->SetPosition({float(i % 25) * 1.15f - 14, float(i / 25) * 0.2f - 4.8f, 0});
      o->AddComponent<SpriteView>()->sortingOrder = i;
      w.CreateObject("Part", o)->AddComponent<SpriteView>()->sortingOrder = i + 1;
      auto* s = o->AddComponent<HitShape>();
      s->size = {0.4f, 0.4f};
      s->offset = {0, 0.2f};
      auto* it = o->AddComponent<Interactable>();
      it->arrayOfAreasToCollideWith.push_back(areas[static_cast<size_t>(i % 10)]);
      saver->arrayOfObjectStateToSave.emplace_back(it);
      if (i < 70) saver->arrayOfAllObjects.emplace_back(o);
    }
    for (int i = 0; i < 20; ++i) {
      SceneObject* lamp = w.CreateObject("Lamp " + std::to_string(i));
      lamp->SetPosition({float(i) - 10, 3, 0});
      lamp->AddComponent<HitShape>()->size = {0.5f, 0.5f};
      SceneObject* light = w.CreateObject("Light", lamp);
      light->SetActive(false);
      auto* sw = lamp->AddComponent<SwitcherObject>();
      sw->arrayOfToTurnOn.emplace_back(light);
      saver->arrayOfSwitcherObjects.emplace_back(sw);
    }
    so->SetActive(true);
    d.Step(2);
    saver->pathName = DataFolder::File("Big Room.dat");
  }
  ~Room() {
    DataFolder::SetOverride("");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // What a player leaves: twenty items on the shelves' points, half the switches on.
  void Play() {
    for (size_t i = 0; i < 20; ++i) {
      SceneObject* point = saver->arrayOfAllObjects[3 * (i / 2) + 1 + i % 2].get();  // shelf, point, point, ...
      saver->arrayOfObjectStateToSave[i]->sceneObject().SetParent(point, false);
    }
    for (size_t i = 0; i < 20; i += 2) saver->arrayOfSwitcherObjects[i]->OnPointerDown();
  }
  // Back to the room as it was made, so that the next restore does the whole of its work again.
  void Reset() {
    d.Step(2);  // the one-frame sorting tasks run out
    for (const auto& item : saver->arrayOfObjectStateToSave) MotionTween::KillAll(item->sceneObject());
    for (const auto& sw : saver->arrayOfSwitcherObjects)
      if (!sw->touchCount) sw->OnPointerDown();
    CameraController::stop = false;
  }
};

void BM_SaveTheState(benchmark::State& state) {
  Room room;
  room.Play();
  for (auto _ : state) room.saver->SaveTheState();
  state.counters["bytes"] = double(std::filesystem::file_size(room.saver->pathName));
}
BENCHMARK(BM_SaveTheState)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same without the file: what the room costs before the bytes go to the disk.
void BM_RecordAndEncode(benchmark::State& state) {
  Room room;
  room.Play();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeRoomSave(room.saver->RecordTheState()));
}
BENCHMARK(BM_RecordAndEncode)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RestoreAfterTheWait(benchmark::State& state) {
  Room room;
  room.Play();
  room.saver->SaveTheState();
  room.Reset();
  for (auto _ : state) {
    room.saver->RestoreFromFile();
    state.PauseTiming();
    room.Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RestoreAfterTheWait)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
