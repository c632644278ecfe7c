/*
 * Models running water as object scales that timed tasks move in steps of 0.1, up to 1 or back to
 * 0. A press on the tap switches between FillBasin and UnFillBasin; a full basin hands over to
 * ScaleFloorWater, which grows the puddle and makes it known to the mop. When the puddle is full,
 * justOnce and checkWater arm the test in OnFrame that starts the growth again once the puddle has
 * shrunk.
 */
#include "activities/WashBasinScript.h"

#include <algorithm>

#include "activities/CleaningHandler.h"
#include "core/PointerTap.h"
#include "core/SoundManager.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(WashBasinScript, Behaviour, tap, basinWater, floorWater, floorWaterIndicator, tapSound,
                    tapWaterSound, overflowPS, mop, location, isOpen, basinLevel, floorLevel, doOnce, justOnce,
                    checkWater)

namespace {
constexpr float kStep = 0.1f;

void SetLevel(SceneObject* o, float level) {
  if (o) o->SetLocalScale({level, level, 1});
}
float LevelOf(const SceneObject* o) { return o ? o->localScale().x : 0; }
void EnableShape(SceneObject* o) {
  if (!o) return;
  if (auto* shape = o->GetComponent<HitShape>()) shape->SetEnabled(true);
}
}  // namespace

void WashBasinScript::OnStarted() {
  isOpen = false;
  doOnce = false;
  checkWater = false;
  justOnce = true;
  basinLevel = 0;
  floorLevel = 0;
}

void WashBasinScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTouchBegin();
  // The mop has shrunk a full puddle while the tap runs: it grows back.
  if (checkWater && !justOnce && floorWater && LevelOf(floorWater) < 1) {
    // Both flags are reset so that the growth starts once, not in each frame; ScaleFloorWater sets
    // them again when the puddle is full.
    justOnce = true;
    checkWater = false;
    EnableShape(floorWater);
    RegisterMarker();
    StartTask(ScaleFloorWater());
  }
}

void WashBasinScript::OnTouchBegin() {
  location = PointerInWorld(world());
  if (!TapHits(tap, location)) return;
  if (SoundManager::instance) SoundManager::instance->PlayEffect(tapSound);
  if (isOpen) {
    PlayStream(false);
    isOpen = false;
    // These two values keep OnFrame from regrowing the puddle while the tap is closed.
    justOnce = true;
    checkWater = false;
    if (tapWaterSound) tapWaterSound->Stop();
    // The running tasks must stop before the new one starts, or filling and draining would both
    // change basinLevel.
    StopAllTasks();
    if (overflowPS) overflowPS->Stop();
    StartTask(UnFillBasin());
  } else {
    PlayStream(true);
    isOpen = true;
    StopAllTasks();
    if (tapWaterSound) tapWaterSound->Play();
    StartTask(FillBasin());
  }
}

void WashBasinScript::PlayStream(bool on) {
  for (ParticleEffect* stream : tap->GetComponentsInChildren<ParticleEffect>(true))
    on ? stream->Play() : stream->Stop();
}

void WashBasinScript::RegisterMarker() {
  auto* cleaner = mop ? mop->GetComponent<CleaningHandler>() : nullptr;
  if (!cleaner || !floorWaterIndicator) return;
  auto& markers = cleaner->cleaningIndicators;
  if (std::find(markers.begin(), markers.end(), floorWaterIndicator) == markers.end())
    markers.push_back(floorWaterIndicator);
}

// Each step waits gameSpeed - 0.45 s: at 0.5 that is 0.05 s, and about ten steps fill an empty
// basin.
TimedTask WashBasinScript::FillBasin() {
  while (true) {
    co_await WaitSeconds(GameManager::gameSpeed - 0.45f);
    if (LevelOf(basinWater) < 1) {
      basinLevel += kStep;
      SetLevel(basinWater, basinLevel);
      continue;
    }
    basinLevel = 1;
    SetLevel(basinWater, 1);
    if (overflowPS) overflowPS->Play();
    // The mop may have shrunk the puddle, so growth continues from its real scale.
    floorLevel = LevelOf(floorWater);
    if (floorLevel <= 0) doOnce = false;  // a new puddle begins
    StartTask(ScaleFloorWater());
    co_return;
  }
}

TimedTask WashBasinScript::ScaleFloorWater() {
  while (floorWater) {
    co_await WaitSeconds(GameManager::gameSpeed);
    if (!floorWater) co_return;
    float x = LevelOf(floorWater);
    if (x < 1) {
      // In double precision, so the first step's single-precision 0.1 already counts.
      if (static_cast<double>(x) > 0.1 && !doOnce) {
        // Once per puddle: at scale 0 nothing happens here, and the pass after the first step, at
        // 0.1, enables the shape and registers the marker.
        doOnce = true;
        EnableShape(floorWater);
        RegisterMarker();
      }
      floorLevel += kStep;
      SetLevel(floorWater, floorLevel);
      continue;
    }
    floorLevel = 1;
    SetLevel(floorWater, 1);
    justOnce = false;
    checkWater = true;
    co_return;
  }
}

TimedTask WashBasinScript::UnFillBasin() {
  while (true) {
    co_await WaitSeconds(GameManager::gameSpeed - 0.45f);
    if (LevelOf(basinWater) > 0) {
      basinLevel -= kStep;
      SetLevel(basinWater, basinLevel);
      continue;
    }
    // Repeated subtraction of 0.1 can end slightly beside 0, so the empty level is set exactly.
    basinLevel = 0;
    SetLevel(basinWater, 0);
    co_return;
  }
}

}  // namespace ph
