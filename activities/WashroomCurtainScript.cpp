/*
 * Runs the curtain as a two-state switch whose change is split between the tap and the end of the
 * animation. OnTouchBegin locks further taps with `stop`, switches shapes off and starts a clip;
 * OnFrame waits for GameManager::animationComplete, flips isOpen, switches on the shapes for the
 * new state and unlocks. What is behind the curtain goes off at the closing tap but comes on only
 * when the opening has ended.
 */
#include "activities/WashroomCurtainScript.h"

#include "core/AreaGate.h"
#include "core/PointerPoll.h"
#include "core/SoundManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(WashroomCurtainScript, Behaviour, curtainCollider, curtainCollider1, curtain, curtainAnimation,
                    objects, placingObject, curtainSound, stop, location, isOpen)

namespace {
HitShape* ShapeOf(const Ref<SceneObject>& o) { return o ? o->GetComponent<HitShape>() : nullptr; }
void SetShape(const Ref<SceneObject>& o, bool on) {
  if (HitShape* shape = ShapeOf(o)) shape->SetEnabled(on);
}
void SetShapes(const std::vector<Ref<SceneObject>>& list, bool on) {
  for (const auto& o : list) SetShape(o, on);
}
}  // namespace

void WashroomCurtainScript::OnStarted() {
  if (curtainAnimation.size() < 2 || !curtainAnimation[0] || !curtainAnimation[1])
    LogError(sceneObject().Path() + ": WashroomCurtainScript needs an opening and a closing clip in curtainAnimation");
  // A curtain marked open at the start keeps its shapes as they are.
  if (isOpen) return;
  SetShapes(curtainCollider1, false);
  SetShapes(objects, false);
  SetShapes(placingObject, false);
  SetBehindUsable(false);
}

void WashroomCurtainScript::SetBehindUsable(bool usable) {
  for (const auto& area : placingObject)
    if (area) SetAreaUsable(*area, usable);
}

void WashroomCurtainScript::OnFrame() {
  // The touch comes before the flag test, so a change without animation takes effect in this same
  // frame.
  if (world().input.GetMouseButtonDown()) OnTouchBegin();
  if (!GameManager::animationComplete) return;
  // The flag is cleared at once, or the curtain would change state again in the next frame.
  GameManager::animationComplete = false;
  if (isOpen) {
    isOpen = false;
    SetShape(curtainCollider, true);
  } else {
    SetShapes(curtainCollider1, true);
    SetShapes(objects, true);
    SetShapes(placingObject, true);
    SetBehindUsable(true);
    isOpen = true;
  }
  stop = false;
}

// `which` is an index into curtainAnimation; one past the end counts as a missing clip and is not
// read.
void WashroomCurtainScript::PlayChange(size_t which) {
  const AnimationClip* clip = which < curtainAnimation.size() ? curtainAnimation[which].get() : nullptr;
  AnimationPlayer* player = curtain ? curtain->GetComponent<AnimationPlayer>() : nullptr;
  if (clip && player) {
    player->Play(clip->name);
    return;
  }
  // Without its animation the change would never end: it takes effect at once.
  GameManager::animationComplete = true;
}

void WashroomCurtainScript::OnTouchBegin() {
  location = PointerWorldPoint(world());
  if (stop) return;
  if (!isOpen) {
    if (!curtainCollider || !ShapeBoundsContain(ShapeOf(curtainCollider), location)) return;
    stop = true;
    if (SoundManager::instance) SoundManager::instance->PlayEffect(curtainSound);
    SetShape(curtainCollider, false);
    PlayChange(0);
    return;
  }
  bool hit = false;
  // One hit among the closing areas is enough; the rest are not tested after it.
  for (const auto& o : curtainCollider1) hit = hit || ShapeBoundsContain(ShapeOf(o), location);
  if (!hit) return;
  stop = true;
  if (SoundManager::instance) SoundManager::instance->PlayEffect(curtainSound);
  SetShapes(curtainCollider1, false);
  SetShapes(objects, false);
  SetShapes(placingObject, false);
  SetBehindUsable(false);
  PlayChange(1);
}

}  // namespace ph
