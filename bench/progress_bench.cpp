/*
 * Times single frames of the character drawer while it slides. DrawerRoom builds a camera, the
 * touch hub and a strip with 240 character parts, then lets a second pass so that start-up is
 * over. The benchmark starts a slide with the clock paused and then times the frames one by one,
 * starting the next slide when the count runs out.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/MainScript.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "progress/CharacterBarController.h"
#include "progress/GameManager.h"

namespace ph {
namespace {

// Only the size is filled in; the frames here are stepped but not drawn, so no image is needed.
SpriteRef Picture(int w, int h) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = w;
  sprite->height = h;
  return SpriteRef(sprite);
}

// A room whose drawer holds 12 characters of 20 parts each, as a rig has them.
struct DrawerRoom {
  HeadlessDriver d;
  CharacterBarController* bar = nullptr;

  DrawerRoom() {
    World& w = d.world;
    SceneObject* cam = w.CreateObject("Main Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    cam->AddComponent<GameManager>();
    SceneObject* bg = w.CreateObject("Background");
    bg->AddComponent<SpriteView>()->sprite = Picture(3000, 1000);
    SceneObject* hub = w.CreateObject("Touch");
    hub->SetActive(false);
    hub->AddComponent<MainScript>()->bgTransform = bg;
    hub->AddComponent<ItemMover>();
    hub->SetActive(true);
    cam->AddComponent<CameraController>();

    SceneObject* strip = w.CreateObject("CharacterBar", cam);
    strip->SetActive(false);
    // The z of 10 cancels the camera's -10. At y = -6.5 the strip's origin lies 1.5 below the
    // lower edge of a view that reaches 5 down from the camera.
    strip->SetLocalPosition({0, -6.5f, 10});
    strip->AddComponent<SpriteView>()->sprite = Picture(2500, 300);
    for (int i = 0; i < 12; ++i) {
      SceneObject* point = w.CreateObject("Point " + std::to_string(i), strip);
      // Twelve points two units apart, from x = -11 to x = 11.
      point->SetLocalPosition({-11 + 2.0f * float(i), -0.74f, 0});
      SceneObject* c = w.CreateObject("Character " + std::to_string(i), point);
      c->tag = "Character";
      auto* s = c->AddComponent<HitShape>();
      s->size = {1, 3};
      s->offset = {0, 1.5f};
      c->AddComponent<Interactable>();
      SceneObject* meshes = w.CreateObject("SpriteMeshes", c);
      for (int p = 0; p < 20; ++p) {
        SceneObject* part = w.CreateObject("Part " + std::to_string(p), meshes);
        part->SetLocalPosition({0.01f * float(p), 0.1f * float(p), 0});
        auto* v = part->AddComponent<SkinnedSpriteView>();
        v->sprite = Picture(60, 60);
        v->sortingOrder = p;
      }
    }
    // Added last, with the flag set before activation, so that the points and characters are
    // already in place when the controller wakes up.
    bar = strip->AddComponent<CharacterBarController>();
    bar->isAutoGetStandingPoints = true;
    strip->SetActive(true);
    d.StepSeconds(1);
  }
};

// One frame of the drawer sliding open (or shut): its tweens, the characters' scales, the camera.
void BM_DrawerSlideFrame(benchmark::State& state) {
  DrawerRoom room;
  int frames = 0;
  for (auto _ : state) {
    // Zero on the first pass and again after every 48 timed frames, so passes 1, 49 and 97 each
    // start a slide.
    if (frames == 0) {
      state.PauseTiming();
      // The bar's own stop flag picks the direction, so the loop keeps no open or shut state of
      // its own.
      if (room.bar->stop)
        room.bar->OpenPanel();
      else
        room.bar->ClosePanel();
      frames = 48;  // 0.8 s
      state.ResumeTiming();
    }
    room.d.Step();
    --frames;
  }
}
BENCHMARK(BM_DrawerSlideFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
