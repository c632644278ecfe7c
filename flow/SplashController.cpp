/*
 * Plays a scene's opening and closing animations by clip name on the AnimationPlayer beside it.
 * The static `instance` is set on creation, so other code can ask for the closing one.
 */
#include "flow/SplashController.h"

#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/RunStatic.h"

namespace ph {

PH_DEFINE_COMPONENT(SplashController, Behaviour, openingAnimation, closingAnimation, myAnimator)
PH_DEFINE_METHODS(SplashController, PH_METHOD(SplashController, OpenSplash), PH_METHOD(SplashController, CloseSplash))
PH_RUN_STATIC(Ref<SplashController>, SplashController::instance);

void SplashController::OnCreated() { instance = this; }

void SplashController::OnStarted() {
  // Has to come before OpenSplash: PlayState does nothing while there is no player or no clip.
  myAnimator = sceneObject().GetComponent<AnimationPlayer>();
  OpenSplash();
}

void SplashController::OpenSplash() { PlayState(openingAnimation); }

void SplashController::CloseSplash() { PlayState(closingAnimation); }

void SplashController::PlayState(const AnimationClipRef& clip) {
  if (myAnimator && clip) myAnimator->Play(clip->name);
}

}  // namespace ph
