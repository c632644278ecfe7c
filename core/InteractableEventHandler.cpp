/*
 * Ties a tilt, particles and a looping sound to the touch events of the Interactable on the same
 * object. While enabled it is subscribed to both events, so a touch runs StartEffect and a release
 * runs EndEffect. Both effects share one tween, and the angle read in OnStarted is the one
 * EndEffect returns to.
 */
#include "core/InteractableEventHandler.h"

#include "core/Interactable.h"
#include "core/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "platform/scene/Methods.h"

namespace ph {

PH_DEFINE_COMPONENT(InteractableEventHandler, Behaviour, PH_FIELD(InteractableEventHandler, rotationAngle, 0.0f),
                    PH_FIELD(InteractableEventHandler, initialAngle, 0.0f), PH_FIELD(InteractableEventHandler, grainPS),
                    PH_FIELD(InteractableEventHandler, soundToPlay))
PH_DEFINE_METHODS(InteractableEventHandler, PH_METHOD(InteractableEventHandler, StartEffect),
                  PH_METHOD(InteractableEventHandler, EndEffect))

void InteractableEventHandler::OnStarted() { initialAngle = sceneObject().eulerAngles().z; }

void InteractableEventHandler::OnEnabled() {
  auto* item = sceneObject().GetComponent<Interactable>();
  if (!item) {
    LogError(sceneObject().Path() + ": InteractableEventHandler needs an Interactable on the same object");
    return;
  }
  // The second argument marks the subscription as this component's, which is what lets OnDisabled
  // remove these handlers and leave those of other subscribers in place.
  item->OnTouchDown.Add([this] { StartEffect(); }, this);
  item->OnTouchEnded.Add([this] { EndEffect(); }, this);
}

void InteractableEventHandler::OnDisabled() {
  if (auto* item = sceneObject().GetComponent<Interactable>()) {
    item->OnTouchDown.RemoveAll(this);
    item->OnTouchEnded.RemoveAll(this);
  }
}

// Each tilt replaces the one still running, so a quick tap ends upright: the 0.2 s tilt back would
// otherwise finish first and leave the 0.5 s tilt to end lying down.
void InteractableEventHandler::StartEffect() {
  tilt_.Kill();
  tilt_ = MotionTween::Rotate(sceneObject(), {0, 0, rotationAngle}, 0.5f);
  if (grainPS) grainPS->Play();
  if (soundToPlay && SoundManager::instance) SoundManager::instance->PlayLoop(soundToPlay);
}

void InteractableEventHandler::EndEffect() {
  tilt_.Kill();
  tilt_ = MotionTween::Rotate(sceneObject(), {0, 0, initialAngle}, 0.2f);
  if (grainPS) grainPS->Stop();
  // StopLoop takes no clip, so the soundToPlay test matters: an item without a sound must not end
  // a loop that something else started.
  if (soundToPlay && SoundManager::instance) SoundManager::instance->StopLoop();
}

}  // namespace ph
