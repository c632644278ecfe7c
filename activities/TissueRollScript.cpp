/*
 * Positions each sheet a fixed distance below the slot: the first is set there at once, later ones
 * get there by a tween that holds `stop` true and ends with the sheet's mask off.
 */
#include "activities/TissueRollScript.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/tween/MotionTween.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(TissueRollScript, SheetDispenser)

namespace {
constexpr float kBelowSlot = 0.505f;
}

void TissueRollScript::ReadySheet(SceneObject& sheet, bool first) {
  Vec3 slot = parentObject->position();
  Vec3 ready{slot.x, slot.y - kBelowSlot, 0};
  if (first) {
    sheet.SetPosition(ready);
    return;
  }
  stop = true;
  Ref<TissueRollScript> self(this);
  Ref<SceneObject> next(&sheet);
  // The tween ends later, so both the roll and the sheet are tested again before use.
  MotionTween::Move(sheet, ready, GameManager::gameSpeed + 1).OnComplete([self, next] {
    if (!self) return;
    self->Animate(false);
    if (next)
      if (auto* view = next->GetComponent<SpriteView>()) view->maskInteraction = MaskInteraction::None;
    self->stop = false;
  });
}

void TissueRollScript::Pulling() { stop = true; }

void TissueRollScript::Pulled() {
  // With a maximum of 5, only a counter of 6 gets past this line.
  if (counter != maximumTissuesToInstantiate + 1) return;
  stop = true;
  if (auto* anim = sceneObject().GetComponent<AnimationPlayer>()) anim->SetEnabled(false);
}

}  // namespace ph
