/*
 * Runs a fishing rod on three flags: stop blocks taps while the rod is moving, animOn means the
 * line is out, and fishOnHook means a catch is hanging. Cast swings the rod and then starts the
 * wait for a fish; ReelIn brings the rod back and cancels a catch that is still pending. Taps are
 * polled each frame.
 */
#include "activities/FishingCatchingScript.h"

#include "core/Interactable.h"
#include "core/PointerPoll.h"
#include "core/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(FishingCatchingScript, Behaviour, fishPrefab, areasToCollideWith, hook, stop, location, animOn,
                    fishOnHook)

namespace {
void Click() {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(SoundManager::instance->buttonClick);
}
}  // namespace

void FishingCatchingScript::OnStarted() { stop = animOn = fishOnHook = false; }

void FishingCatchingScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTouchBegin();
  // Nothing has to report that the fish was taken: an empty hook is the sign, and it allows the
  // next cast.
  if (!hook || hook->childCount() == 0) fishOnHook = false;
}

void FishingCatchingScript::OnTouchBegin() {
  location = PointerWorldPoint(world());
  if (stop || !ShapeBoundsContain(sceneObject().GetComponent<HitShape>(), location)) return;
  // Taken before the choice below, so further taps are ignored until a tween's completion releases
  // it.
  stop = true;
  if (animOn) {
    ReelIn();
  } else if (fishOnHook) {
    // The line is in but a fish still hangs there. No cast is made until it is taken, and no tween
    // follows to release the flag, so it is released here.
    stop = false;
  } else {
    Cast();
  }
}

void FishingCatchingScript::ReelIn() {
  Click();
  // A tap during the one-second wait in InstantiateFish ends that task, so no fish appears on a
  // line already reeled in.
  StopAllTasks();
  float speed = GameManager::gameSpeed;
  if (SceneObject* r = reel()) MotionTween::Rotate(*r, {0, 0, 0}, speed);
  Ref<FishingCatchingScript> self(this);
  MotionTween::Rotate(sceneObject(), {0, 0, 30}, speed).OnComplete([self] {
    if (!self) return;
    self->animOn = false;
    self->stop = false;
  });
}

void FishingCatchingScript::Cast() {
  Click();
  float speed = GameManager::gameSpeed;
  Ref<FishingCatchingScript> self(this);
  MotionTween::Rotate(sceneObject(), {0, 0, 60}, speed + 0.2f);
  auto forward = [self, speed] {
    if (!self) return;
    MotionTween::Rotate(self->sceneObject(), {0, 0, 0}, speed);
    auto done = [self] {
      if (!self) return;
      self->animOn = true;
      self->stop = false;
      self->StartTask(self->InstantiateFish());
    };
    // The 210 degrees added by the back swing are taken off again here, which leaves the reel
    // where it was.
    if (SceneObject* r = self->reel())
      MotionTween::RotateAdd(*r, -210, {0, 0, 1}, speed).OnComplete(done);
    else
      MotionTween::Custom(self->sceneObject(), speed, [](float) {}).OnComplete(done);
  };
  // The next step hangs on the reel's tween. Without a reel an empty tween of the same length
  // takes its place; otherwise the cast would not go on and stop would stay set.
  if (SceneObject* r = reel())
    MotionTween::RotateAdd(*r, 210, {0, 0, 1}, speed + 0.2f).OnComplete(forward);
  else
    MotionTween::Custom(sceneObject(), speed + 0.2f, [](float) {}).OnComplete(forward);
}

TimedTask FishingCatchingScript::InstantiateFish() {
  co_await WaitSeconds(1);
  if (fishPrefab.empty() || !hook) {
    LogError(sceneObject().Path() + (hook ? ": no fish templates to catch" : ": the rod has no hook"));
    co_return;
  }
  // The upper bound has to be exclusive: three templates give 0, 1 or 2.
  int index = Random::Range(0, static_cast<int>(fishPrefab.size()));
  const SceneObject* original = fishPrefab[static_cast<size_t>(index)].get();
  if (!original) co_return;
  SceneObject* fish = world().Instantiate(*original, hook->position(), Quat::Identity(), hook.get());
  if (auto* item = fish->GetComponent<Interactable>()) {
    auto& areas = item->arrayOfAreasToCollideWith;
    // The template may have fewer places than the rod has areas.
    if (areas.size() < areasToCollideWith.size()) areas.resize(areasToCollideWith.size());
    // Slots beyond the rod's list keep what they had: with two areas and four slots, only slots 0
    // and 1 are overwritten.
    for (size_t k = 0; k < areasToCollideWith.size(); ++k) areas[k] = areasToCollideWith[k];
  }
  fishOnHook = true;
}

}  // namespace ph
