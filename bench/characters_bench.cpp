#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "characters/CharacterManager.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/scene/World.h"

namespace ph {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A room of the shipped family (all six, close together on the floor) among 200 items strewn around them,
// written as a scene file so that the characters are the real prefabs.
fs::path CrowdedRoom() {
  json objects = json::array();
  objects.push_back({{"name", "Main Camera"},
                     {"position", {0, 0, -10}},
                     {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}});
  objects.push_back({{"name", "Background"},
                     {"components", {{{"type", "SpriteView"}, {"sprite", "sprites/room/bedroom_bg.svg"}}}}});
  objects.push_back({{"name", "Ground"},
                     {"tag", "Ground"},
                     {"position", {0, -2, 0}},
                     {"components", {{{"type", "HitShape"}, {"size", {30, 3}}, {"offset", {0, -1.5}}, {"isTrigger", true}}}}});
  objects.push_back({{"name", "MainScript"},
                     {"components",
                      {{{"type", "MainScript"}, {"bgTransform", "Background"}},
                       {{"type", "ItemMover"}, {"interactableLayer", {"InteractableObject"}}}}}});
  const char* family[] = {"mum", "dad", "grandma", "girl", "boy", "baby"};
  for (int i = 0; i < 6; ++i)
    objects.push_back({{"prefab", std::string("prefabs/characters/") + family[i] + ".json"},
                       {"position", {-1.5 + 0.6 * i, -3 - 0.05 * i, 0}}});
  for (int i = 0; i < 200; ++i)
    objects.push_back({{"name", "Toy " + std::to_string(i)},
                       {"position", {-10 + (i % 40) * 0.5, -2.2 - (i / 40) * 0.55, 0}},
                       {"components",
                        {{{"type", "SpriteView"}, {"sprite", "sprites/room/ball.svg"}, {"sortingOrder", 28000 + i}},
                         {{"type", "HitShape"}, {"size", {0.5, 0.5}}, {"offset", {0, 0.25}}},
                         {{"type", "Interactable"}}}}});
  fs::path file = fs::temp_directory_path() / "playhouse-crowded-room.json";
  std::ofstream(file) << json{{"name", "crowded"}, {"objects", objects}}.dump();
  return file;
}

struct Crowd {
  HeadlessDriver d;
  CharacterManager* girl = nullptr;
  Crowd() {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.LoadSceneFile(CrowdedRoom().string());
    d.Step(2);
    if (SceneObject* o = d.world.Find("Girl")) girl = o->GetComponent<CharacterManager>();
  }
};

// The landing rule of a character let go on the floor among its family and the toys.
void BM_CharacterLandsAmongSixAndTwoHundredItems(benchmark::State& state) {
  Crowd room;
  if (!room.girl) {
    state.SkipWithError("no family in the crowded room");
    return;
  }
  for (auto _ : state) room.girl->InteractedWith();
}
BENCHMARK(BM_CharacterLandsAmongSixAndTwoHundredItems)->Unit(benchmark::kMicrosecond);

// A frame of the shipped bedroom with six characters breathing and blinking (the two of the drawer join the
// four in the room), update only.
void BM_BedroomFrameWithSixAnimatingCharacters(benchmark::State& state) {
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  HeadlessDriver d;
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  if (!d.LoadScene("3. Bedroom Scene") || !d.world.Find("Mum")) {
    state.SkipWithError("no bedroom with the family");
    return;
  }
  d.Step(2);
  for (const char* who : {"Mum", "Girl"}) {
    SceneObject* copy = d.world.Instantiate(*d.world.Find(who));
    copy->SetPosition(copy->position() + Vec3{1.5f, -0.8f, 0});
  }
  d.Step(2);
  for (auto _ : state) d.Step();
}
BENCHMARK(BM_BedroomFrameWithSixAnimatingCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
