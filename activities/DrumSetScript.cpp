/*
 * Plays an instrument when a tap lands in its own shape. The playing itself is in the free
 * function PlayInstrument, which DrumStickCollision calls too, so a change there affects both taps
 * and sticks.
 */
#include "activities/DrumSetScript.h"

#include "core/PointerPoll.h"
#include "core/SoundManager.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(DrumSetScript, Behaviour, instrumentAnimation, tappingSound, instrumentPS, hasAnimaton,
                    hasParticleSystem, location)

void PlayInstrument(SceneObject* animated, const AnimationClipRef& clip, const SoundClipRef& sound,
                    ParticleEffect* sparkle, bool animate, bool sparkles) {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(sound);
  // The sound above does not depend on the flags. The animation needs its flag, a clip, an object
  // and an AnimationPlayer, and is skipped if one is missing.
  if (animate && clip && animated)
    if (auto* player = animated->GetComponent<AnimationPlayer>()) {
      // Resets the pose first, so a hit while the clip is still running starts it over.
      player->Rebind();
      player->Play(clip->name);
    }
  if (sparkles && sparkle) sparkle->Play();
}

void DrumSetScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTouchBegin();
}

void DrumSetScript::OnTouchBegin() {
  location = PointerWorldPoint(world());
  if (!ShapeBoundsContain(sceneObject().GetComponent<HitShape>(), location)) return;
  PlayInstrument(&sceneObject(), instrumentAnimation, tappingSound, instrumentPS.get(), hasAnimaton, hasParticleSystem);
}

}  // namespace ph
