/*
 * Hooks a handler to the animation player on the same object at creation; each event then raises
 * the count, which limits logging to three bounces, and replays the effect.
 */
#include "app/demo/DemoBounce.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(DemoBounce, Behaviour, puff, bounces)

void DemoBounce::OnCreated() {
  auto* player = sceneObject().GetComponent<AnimationPlayer>();
  if (!player) return;
  player->SetEventHandler("OnBounce", [this] {
    ++bounces;
    if (bounces <= 3) Log("Bounce " + std::to_string(bounces));
    if (puff) {
      puff->Stop();
      puff->Play();
    }
  });
}

}  // namespace ph
