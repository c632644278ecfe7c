/*
 * Fills seed bags and plants from lists that run in parallel: a bag's index in seedBag also picks
 * its entry in seedPrefab and vegetablePrefab, so the three must keep the same order. Seeds are
 * made at the start and can be topped up by calling GenerateSeeds again. A missing template is
 * logged and nothing is created for it.
 */
#include "activities/CultivationScript.h"

#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(CultivationScript, Behaviour, seedBag, seedPrefab, vegetablePrefab, areasToCollideWith)

SceneObject* CultivationScript::SeedHolder(SceneObject* bag) {
  SceneObject* arm = bag ? bag->GetChild(0) : nullptr;
  return arm ? arm->GetChild(0) : nullptr;
}

void CultivationScript::OnStarted() { GenerateSeeds(); }

void CultivationScript::GenerateSeeds() {
  for (size_t i = 0; i < seedBag.size(); ++i) {
    SceneObject* holder = SeedHolder(seedBag[i].get());
    // A holder that still has a child is skipped, so repeated calls do not stack seeds: if only
    // bag 1 of three is empty, only bag 1 gets one.
    if (!holder || holder->childCount() > 0) continue;
    const SceneObject* original = i < seedPrefab.size() ? seedPrefab[i].get() : nullptr;
    if (!original) {
      LogError(sceneObject().Path() + ": no seed template for seed bag " + std::to_string(i));
      continue;
    }
    world().Instantiate(*original, holder->position(), Quat::Identity(), holder);
  }
}

void CultivationScript::GenerateVegetables(SceneObject& plant, SceneObject& seedBagObect) {
  size_t index = 0;
  // Matching is by name and the first match wins, so bags need different names to grow different
  // vegetables.
  for (size_t i = 0; i < seedBag.size(); ++i)
    if (seedBag[i] && seedBag[i]->name == seedBagObect.name) {
      index = i;
      break;
    }
  const SceneObject* original = index < vegetablePrefab.size() ? vegetablePrefab[index].get() : nullptr;
  SceneObject* full = plant.GetChild(3);
  SceneObject* points = full ? full->GetChild(1) : nullptr;
  if (!original || !points) {
    LogError(plant.Path() + ": " +
             (original ? "the plant has no vegetable points (child 3, child 1)"
                       : "no vegetable template for " + seedBagObect.name));
    return;
  }
  auto* look = full->GetComponent<SpriteView>();
  // The vegetables are drawn above the plant: a full look at order 5 puts the unripe look at 7 and
  // the ripe one at 8, in front of it.
  int order = look ? look->sortingOrder : 0;
  for (SceneObject* point : points->children()) {
    SceneObject* vegetable = world().Instantiate(*original, point->position(), Quat::Identity(), point);
    if (SceneObject* unripe = vegetable->GetChild(0))
      if (auto* v = unripe->GetComponent<SpriteView>()) v->sortingOrder = order + 2;
    if (SceneObject* ripe = vegetable->GetChild(1))
      if (auto* v = ripe->GetComponent<SpriteView>()) v->sortingOrder = order + 3;
    // Hidden by scale while still active; it shows once something scales it up.
    vegetable->SetLocalScale({0, 0, 0});
  }
}

}  // namespace ph
