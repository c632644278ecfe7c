/*
 * Builds a thread from a template for an owner that then drives its end. The result may be partly
 * filled, so the owner has to check each pointer before using it.
 */
#include "characters/ThreadMaking.h"

#include "characters/ThreadRenderer.h"
#include "platform/core/Log.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace ph {

MadeThread MakeThread(const SceneObject& owner, const SceneObject* prefab, const std::string& material, Color color,
                      float width, const SceneObject* tiedTo) {
  MadeThread made;
  if (!prefab) {
    LogWarning(owner.Path() + ": ThreadPrefab is not set; no thread");
    return made;
  }
  made.thread = owner.world().Instantiate(*prefab);
  made.thread->SetActive(true);
  made.renderer = made.thread->GetComponent<ThreadRenderer>();
  if (!made.renderer || made.renderer->arrayOfThreadPoints.empty()) {
    // The copy already exists at this point, so it is returned with the thread set and endPoint
    // null; the owner can still destroy it.
    LogWarning(owner.Path() + ": ThreadPrefab '" + prefab->name + "' has no ThreadRenderer with points");
    return made;
  }
  if (auto* line = made.thread->GetComponent<PolyLine>()) {
    if (!material.empty()) line->material = material;
    line->startColor = line->endColor = Color{color.r, color.g, color.b, 1};
    line->startWidth = line->endWidth = width;
  }
  auto& points = made.renderer->arrayOfThreadPoints;
  if (points.front() && tiedTo) points.front()->SetPosition(tiedTo->position());
  // With a single point, the tied point and the end point are the same object.
  made.endPoint = points.back().get();
  return made;
}

}  // namespace ph
