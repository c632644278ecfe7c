// The activity rooms at their busiest: the washroom and the kitchen with every activity running and six characters
// in the room (update and 1280 x 720 software draw of a frame), the lawn with its movers, a growing garden and six
// characters (update of a frame, and the live objects over ten minutes of play), and a photo from the camera button.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "activities/SoilHandler.h"
#include "activities/StoveHandler.h"
#include "activities/TapHandler.h"
#include "activities/WashBasinScript.h"
#include "activities/showerScript.h"
#include "core/CameraController.h"
#include "effects/ScreenRecorder.h"
#include "platform/assets/Assets.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/render/FrameCollector.h"
#include "platform/render/Graphics.h"
#include "platform/sdl/SdlGraphics.h"
#include "platform/sdl/SdlRenderer.h"
#include "progress/GameManager.h"

namespace ph {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A shipped room with the whole family standing on its floor, placed as the drawer would leave them.
struct Room {
  Room(const std::string& scene, float floorY) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    GameManager::houseSelected = 0;
    json room = json::parse(std::ifstream(PLAYHOUSE_SOURCE_DIR "/assets/scenes/" + scene + ".json"));
    const char* family[] = {"mum", "dad", "grandma", "girl", "boy", "baby"};
    for (int i = 0; i < 6; ++i)
      room["objects"].push_back({{"prefab", std::string("prefabs/characters/") + family[i] + ".json"},
                                 {"name", std::string("Visitor ") + family[i]},
                                 {"position", {-7.5 + 2.6 * i, floorY, 0}}});
    file = fs::temp_directory_path() / ("playhouse-actbench-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << room.dump();
    loaded = d.LoadSceneFile(file.string());
    d.StepSeconds(0.3f);
  }
  ~Room() { fs::remove(file); }

  SceneObject* Find(const std::string& path) const { return d.world.FindByPath(path); }
  void Look(float x) {
    auto* camera = CameraController::instance.get();
    if (!camera) return;
    x = std::clamp(x, camera->minimum_CameraX, camera->maximum_CameraX);
    Vec3 p = camera->sceneObject().position();
    camera->sceneObject().SetPosition({x, p.y, p.z});
  }
  void Tap(Vec3 at) {
    d.Tap(d.ToScreen(at));
    d.StepSeconds(0.1f);
  }
  // Picks `item` up by its middle and lets it go with its pivot at `to`.
  void Put(SceneObject* item, Vec3 to) {
    if (!item) return;
    Vec3 grab = item->GetComponent<HitShape>()->bounds().center;
    d.Drag(d.ToScreen(grab), d.ToScreen(grab + (to - item->position())), 6);
    d.StepSeconds(0.6f);
  }
  void Draw() {
    CollectFrame(d.world, list);
    target->Draw(list);
  }

  HeadlessDriver d{1.0f / 60.0f, 1280, 720};
  std::unique_ptr<SdlRenderer> target = SdlRenderer::Offscreen(1280, 720);
  DrawList list;
  fs::path file;
  bool loaded = false;
};

// Shower running into the tub, the basin tap running over onto the floor.
std::unique_ptr<Room> BusyWashroom() {
  auto room = std::make_unique<Room>("4. Washroom Scene", -3.6f);
  room->Look(1);
  room->Tap({1, 3.5f, 0});  // the shower curtain
  room->d.StepSeconds(1);
  room->Tap({1, 0.6f, 0});     // the lever
  room->Tap({0.2f, 1.5f, 0});  // the hot knob
  if (SceneObject* tap = room->Find("Washbasin/Tap")) {
    room->Look(tap->position().x);
    room->Tap(tap->position() + Vec3{0, 0.5f, 0});
  }
  room->d.StepSeconds(6);  // the tub half full, the basin spilling
  return room;
}

// The tap running over a dirty dish in the sink, the egg steaming on the lit stove.
std::unique_ptr<Room> BusyKitchen() {
  auto room = std::make_unique<Room>("5. Kitchen Scene", -3.6f);
  room->Look(3);
  if (SceneObject* tap = room->Find("Sink/Kitchen Tap")) room->Tap(tap->position() + Vec3{0, 0.6f, 0});
  if (SceneObject* point = room->Find("Sink/Sink Area/Dish Point"))
    room->Put(room->Find("KitchenTable/Top 1/Dish"), point->position());
  if (SceneObject* knobs = room->Find("Stove/Knobs")) room->Tap(knobs->position());
  if (SceneObject* burner = room->Find("Stove/Cooking Area/Cooking Point"))
    room->Put(room->Find("LowerCabinets/Worktop/Worktop 3/Egg"), burner->position());
  room->d.Step(30);
  return room;
}

std::unique_ptr<Room> Busy(int which) { return which == 0 ? BusyWashroom() : BusyKitchen(); }

// What of the room is running, so that a figure is never taken of a quiet room.
void Running(benchmark::State& state, Room& room, int which) {
  auto emitting = [&](const char* path) {
    SceneObject* o = room.Find(path);
    ParticleEffect* p = o ? o->GetComponent<ParticleEffect>() : nullptr;
    return p && p->isEmitting() ? 1.0 : 0.0;
  };
  if (which == 0) {
    auto* shower = room.d.world.FindObjectOfType<showerScript>();
    auto* basin = room.d.world.FindObjectOfType<WashBasinScript>();
    state.counters["shower_on"] = shower && shower->showerOn;
    state.counters["basin_open"] = basin && basin->isOpen;
  } else {
    auto* tap = room.d.world.FindObjectOfType<TapHandler>();
    state.counters["tap_open"] = tap && tap->tapOpen;
    state.counters["steaming"] = emitting("Stove/Steam");
  }
  state.counters["objects"] = double(room.d.world.ObjectCount());
  state.SetLabel(which == 0 ? "washroom" : "kitchen");
}

void BM_BusiestIndoorRoomUpdate(benchmark::State& state) {
  auto room = Busy(int(state.range(0)));
  if (!room->loaded) return state.SkipWithError("the room did not load");
  for (auto _ : state) room->d.Step();
  Running(state, *room, int(state.range(0)));
}
BENCHMARK(BM_BusiestIndoorRoomUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BusiestIndoorRoomSoftwareDraw(benchmark::State& state) {
  auto room = Busy(int(state.range(0)));
  if (!room->loaded) return state.SkipWithError("the room did not load");
  room->Draw();  // pictures rasterised once, as the room's first frame does
  for (auto _ : state) {
    state.PauseTiming();
    room->d.Step();  // the water and steam move between the frames drawn
    state.ResumeTiming();
    room->Draw();
  }
  Running(state, *room, int(state.range(0)));
  state.counters["draw_commands"] = double(room->list.commands.size());
}
BENCHMARK(BM_BusiestIndoorRoomSoftwareDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The lawn with its clouds, crows, plane and jeep going by, the three patches of the garden sown and growing, and
// the family out on the grass.
std::unique_ptr<Room> BusyLawn() {
  auto room = std::make_unique<Room>("7. Lawn Scene", -3.8f);
  room->d.StepSeconds(0.5f);  // the potting table's bags settle on their points
  const char* bags[] = {"Carrot Seed Bag", "Tomato Seed Bag", "Cabbage Seed Bag"};
  for (int i = 0; i < 3; ++i) {
    SceneObject* bag = room->d.world.Find(bags[i]);
    SceneObject* soil = room->Find("Garden/Soil " + std::to_string(i + 1));
    if (!bag || !soil) continue;
    Vec3 grip = bag->position() + Vec3{0, 0.5f, 0};
    room->d.Drag(room->d.ToScreen(grip), room->d.ToScreen(soil->position() + Vec3{0, 0.6f, 0}), 12);
    room->d.StepSeconds(0.5f);
  }
  room->d.StepSeconds(1);
  return room;
}

int Sown(Room& room) {
  int sown = 0;
  for (int i = 1; i <= 3; ++i)
    if (SceneObject* soil = room.Find("Garden/Soil " + std::to_string(i)))
      if (auto* handler = soil->GetComponent<SoilHandler>()) sown += handler->soilOccupied;
  return sown;
}

void BM_LawnUpdate(benchmark::State& state) {
  auto room = BusyLawn();
  if (!room->loaded) return state.SkipWithError("the lawn did not load");
  for (auto _ : state) room->d.Step();
  state.counters["objects"] = double(room->d.world.ObjectCount());
  state.counters["patches_sown"] = Sown(*room);
}
BENCHMARK(BM_LawnUpdate)->Unit(benchmark::kMicrosecond);

// Ten minutes of the lawn left to itself: the live objects at each minute, and the most there ever were.
void BM_LawnTenMinutesOfMovers(benchmark::State& state) {
  for (auto _ : state) {
    auto room = BusyLawn();
    if (!room->loaded) return state.SkipWithError("the lawn did not load");
    size_t most = 0;
    state.counters["objects_at_0min"] = double(room->d.world.ObjectCount());
    for (int minute = 1; minute <= 10; ++minute) {
      for (int frame = 0; frame < 3600; ++frame) {
        room->d.Step();
        most = std::max(most, room->d.world.ObjectCount());
      }
      state.counters["objects_at_" + std::to_string(minute) + "min"] = double(room->d.world.ObjectCount());
    }
    state.counters["objects_most"] = double(most);
  }
}
BENCHMARK(BM_LawnTenMinutesOfMovers)->Iterations(1)->Unit(benchmark::kSecond);

// The camera button's photo of a shipped room: the camera's picture taken and turned into the item dropped in.
void BM_Photo(benchmark::State& state) {
  Room room(state.range(0) == 0 ? "3. Bedroom Scene" : "7. Lawn Scene", -3.8f);
  SdlGraphics graphics(room.d.world);
  Graphics::Install(&graphics);
  auto* recorder = room.d.world.FindObjectOfType<ScreenRecorder>();
  if (!recorder) {
    Graphics::Install(nullptr);
    return state.SkipWithError("no camera button in the room");
  }
  // The room's first photo rasterises every picture the camera sees; the ones after it reuse them.
  auto start = std::chrono::steady_clock::now();
  recorder->TakePhoto();
  std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - start;
  room.d.StepSeconds(1.1f);
  state.counters["first_photo_ms"] = first.count();
  for (auto _ : state) {
    recorder->TakePhoto();
    state.PauseTiming();
    room.d.StepSeconds(1.1f);  // the flash, the drop and the button back
    state.ResumeTiming();
  }
  state.counters["photos"] = double(recorder->photos().size());
  state.SetLabel(state.range(0) == 0 ? "bedroom" : "lawn");
  Graphics::Install(nullptr);
}
BENCHMARK(BM_Photo)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
