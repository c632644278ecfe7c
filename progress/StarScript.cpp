/*
 * Sends a tapped star to the star bar. The slot is reserved at the tap, a tween carries the star
 * there, and its completion hides the star, drops its index from the room's placed list in
 * GameManager and fills the slot. The camera is held from the tap until the finger lifts, whether
 * or not the star has landed.
 */
#include "progress/StarScript.h"

#include <algorithm>

#include "core/CameraController.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/AchievementStarScript.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(StarScript, Behaviour, dingSound)

void StarScript::OnPointerDown() {
  if (!enabled()) return;
  AchievementStarScript* bar = AchievementStarScript::OnMainCamera(world());
  if (!bar) return;
  CameraController::stop = true;
  // Taken now: a second star tapped before this one lands goes to the slot after it.
  int slot = bar->ReserveSlot();
  if (slot < 0) return;
  SceneObject& star = sceneObject();
  if (auto* anim = star.GetComponent<AnimationPlayer>()) anim->SetEnabled(false);
  star.SetParent(nullptr, true);
  if (SoundManager::instance) SoundManager::instance->PlayEffect(SoundManager::instance->buttonClick);
  SetSortingLayer(star, "UI_Layer");

  SceneObject* target = bar->starCollection[static_cast<size_t>(slot)].get();
  float t = GameManager::gameSpeed;
  MotionTween::Scale(star, 0.5f, t);
  MotionTween::RotateAdd(star, -720, {0, 0, 1}, t);
  // The flight outlasts this call, so its end checks that star and bar still exist.
  Ref<StarScript> self(this);
  Ref<AchievementStarScript> barRef(bar);
  // With no target the star moves to where it is, so the completion still runs.
  MotionTween::Move(star, target ? target->position() : star.position(), t).OnComplete([self, barRef, slot] {
    if (!self || !barRef) return;
    SceneObject& o = self->sceneObject();
    AchievementStarScript& b = *barRef;
    o.SetActive(false);
    // The star is found by name, and its position in stars is what the room's list holds: position
    // 3 removes every 3.
    auto same =
        std::find_if(b.stars.begin(), b.stars.end(), [&](const Ref<SceneObject>& s) { return s && s->name == o.name; });
    if (same != b.stars.end()) {
      std::vector<int>& placed = GameManager::IndexOfStarsActiveInArea(b.sceneNumber);
      int k = static_cast<int>(same - b.stars.begin());
      placed.erase(std::remove(placed.begin(), placed.end(), k), placed.end());
    }
    if (SoundManager::instance) SoundManager::instance->PlayEffect(self->dingSound);
    SetSortingLayer(o, "Default_Layer");
    b.FillSlot(slot);
  });
}

void StarScript::OnPointerUp() { CameraController::stop = false; }

}  // namespace ph
