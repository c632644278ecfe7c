/*
 * Treats each entry of a tool's shape as one cleaning stroke, choosing the effect from the shape's
 * name and this object's tag. All messes share one looping sound through GameManager::doOnce:
 * StartLoop sets the flag and does nothing while it is set, and Leave clears it. The shapes inside
 * are recorded, so a tool let go without leaving the trigger can still have its stroke ended.
 */
#include "activities/CleaningCollision.h"

#include <algorithm>

#include "activities/CleaningHandler.h"
#include "core/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(CleaningCollision, Behaviour, indicator, cleaningSound, completeSound, completePS, foamPS)

namespace {
constexpr float kStroke = 0.1f;

// The tool a cleaning shape belongs to carries the CleaningHandler, on the shape's parent.
CleaningHandler* ToolOf(const HitShape& shape) {
  SceneObject* parent = shape.sceneObject().parent();
  return parent ? parent->GetComponent<CleaningHandler>() : nullptr;
}
}  // namespace

void CleaningCollision::OnTriggerBegin(HitShape& other) {
  inside_.push_back(&other);
  const SceneObject& tool = other.sceneObject();
  Log(tool.tag);
  const std::string& mess = sceneObject().tag;
  if (tool.name == "mopCollider" && mess == "water") {
    StartLoop(other, false);
    Vec3 s = sceneObject().localScale();
    float x = s.x - kStroke, y = s.y - kStroke;
    sceneObject().SetLocalScale({x, y, 1});
    // The puddle is gone only when both axes are below zero. A scale of (0.25, 0.15) becomes
    // (0.15, 0.05), then (0.05, -0.05), which still counts as there, and the third stroke finishes
    // it.
    if (x >= 0 || y >= 0) return;
    Gone(other);
  } else if (tool.name == "brushCollider" && mess == "web") {
    Log("web");
    StartLoop(other, false);
    auto* web = sceneObject().GetComponent<SpriteView>();
    if (!web) return;
    web->color.a -= kStroke;
    // An alpha of 0.25 goes to 0.15, 0.05 and -0.05, so the third stroke removes the web. Unlike
    // the puddle, reaching exactly zero is enough.
    if (web->color.a > 0) return;
    Gone(other);
  } else if (tool.name == "sponge" && mess == "dirt") {
    StartLoop(other, true);
  }
}

void CleaningCollision::OnTriggerEnd(HitShape& other) {
  // Entries whose shape has been destroyed are dropped along with the one that leaves.
  std::erase_if(inside_, [&](const Ref<HitShape>& s) { return !s || s.get() == &other; });
  Leave();
}

void CleaningCollision::ToolLetGo(const SceneObject& tool) {
  std::erase_if(inside_, [](const Ref<HitShape>& s) { return !s; });
  // A tool is the parent of its cleaning shape, so the parent is compared, not the shape's own
  // object. Dead entries were removed just above, which makes the dereference valid.
  bool strokeOn = std::any_of(inside_.begin(), inside_.end(),
                              [&](const Ref<HitShape>& s) { return s->sceneObject().parent() == &tool; });
  if (strokeOn) Leave();
}

void CleaningCollision::OnDisabled() {
  // Only the mess that started the loop ends it; disabling another one must not cut a sound that
  // is still wanted elsewhere.
  if (startedLoop_) Leave();
  inside_.clear();
}

void CleaningCollision::StartLoop(const HitShape& toolShape, bool foam) {
  if (GameManager::doOnce) return;
  // A tool that falls into a mess still cleans it, but nobody would be there to end its sound.
  if (CleaningHandler* tool = ToolOf(toolShape); tool && !tool->held()) return;
  if (SoundManager::instance) SoundManager::instance->PlayLoop(cleaningSound);
  if (foam && foamPS) foamPS->Play();
  GameManager::doOnce = true;
  startedLoop_ = true;
}

void CleaningCollision::Gone(const HitShape& toolShape) {
  if (indicator) indicator->SetActive(false);
  if (auto* own = sceneObject().GetComponent<HitShape>()) own->SetEnabled(false);
  if (CleaningHandler* tool = ToolOf(toolShape)) {
    auto& markers = tool->cleaningIndicators;
    auto it = std::find(markers.begin(), markers.end(), indicator);
    // Without this the tool's next OnPointerDown would show the marker of a finished mess again.
    if (indicator && it != markers.end()) markers.erase(it);
  }
  if (SoundManager::instance) SoundManager::instance->StopLoop();
  if (completePS) {
    completePS->sceneObject().SetPosition(sceneObject().position());
    completePS->Play();
  }
  if (SoundManager::instance) SoundManager::instance->PlayEffect(completeSound);
}

void CleaningCollision::Leave() {
  startedLoop_ = false;
  GameManager::doOnce = false;
  if (foamPS) foamPS->Stop();
  if (SoundManager::instance) SoundManager::instance->StopLoop();
}

}  // namespace ph
