/*
 * Plays one-shot effects through one player and a single replaceable loop through another; callers
 * reach both through the static instance, which the latest manager to be created takes over.
 */
#include "core/SoundManager.h"

#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/RunStatic.h"

namespace ph {

PH_DEFINE_COMPONENT(SoundManager, Behaviour, effectSource, loopSource, buttonClick, hitPSEffect, arrayOfCheerUps,
                    LetsPlay, LetsGetCreative)

PH_RUN_STATIC(Ref<SoundManager>, SoundManager::instance);

void SoundManager::OnCreated() { instance = this; }

void SoundManager::PlayEffect(const SoundClipRef& x) {
  if (!x || !effectSource) return;
  effectSource->PlayOneShot(x, 1.0f);
}

void SoundManager::PlayLoop(const SoundClipRef& x) {
  // Unlike in PlayEffect, an empty x is not turned away: it still stops the running loop.
  if (!loopSource) return;
  loopSource->Stop();
  loopSource->clip = x;
  loopSource->Play();
}

void SoundManager::StopLoop() {
  if (!loopSource) return;
  loopSource->Stop();
  loopSource->clip = nullptr;
}

}  // namespace ph
