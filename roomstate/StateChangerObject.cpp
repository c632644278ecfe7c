/*
 * Steps a prop through sprites or animation clips: OnStarted finds the view and the player on its
 * own object, and a tap shows entry touchCount, then adds one. Pointer down and up also set and
 * clear CameraController::stop.
 */
#include "roomstate/StateChangerObject.h"

#include "core/CameraController.h"
#include "core/SoundManager.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(StateChangerObject, Behaviour, isSpriteBased, arrayOfSpritesToChangeWith, mySpriteRenderer,
                    arrayOfAnimatioinClips, myAnimator, tappingSound, touchCount)

void StateChangerObject::OnStarted() {
  mySpriteRenderer = sceneObject().GetComponent<SpriteView>();
  myAnimator = sceneObject().GetComponent<AnimationPlayer>();
}

void StateChangerObject::OnPointerDown() {
  if (!IsActiveAndEnabled()) return;
  CameraController::stop = true;
  if (tappingSound && SoundManager::instance) SoundManager::instance->PlayEffect(tappingSound);
  int n = static_cast<int>(isSpriteBased ? arrayOfSpritesToChangeWith.size() : arrayOfAnimatioinClips.size());
  if (n == 0) return;
  // With 3 steps the taps leave 1, 2, 3; the fourth finds 3 >= 3, shows entry 0 again and leaves
  // 1.
  if (touchCount >= n || touchCount < 0) touchCount = 0;
  size_t step = static_cast<size_t>(touchCount);
  if (isSpriteBased) {
    if (mySpriteRenderer) mySpriteRenderer->sprite = arrayOfSpritesToChangeWith[step];
  } else if (myAnimator && arrayOfAnimatioinClips[step]) {
    myAnimator->Play(arrayOfAnimatioinClips[step]->name);
  }
  ++touchCount;
}

void StateChangerObject::OnPointerUp() { CameraController::stop = false; }

}  // namespace ph
