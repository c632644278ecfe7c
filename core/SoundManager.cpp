#include "core/SoundManager.h"

#include "platform/render/Assets.h"

namespace ph {

PH_DEFINE_COMPONENT(SoundManager, Behaviour, PH_FIELD(SoundManager, effectSource), PH_FIELD(SoundManager, loopSource),
                    PH_FIELD(SoundManager, buttonClick), PH_FIELD(SoundManager, hitPSEffect),
                    PH_FIELD(SoundManager, arrayOfCheerUps), PH_FIELD(SoundManager, LetsPlay),
                    PH_FIELD(SoundManager, LetsGetCreative))

Ref<SoundManager> SoundManager::instance;

void SoundManager::OnCreated() { instance = this; }

void SoundManager::PlayEffect(const SoundClipRef& x) {
  if (!x || !effectSource) return;
  effectSource->PlayOneShot(x, 1.0f);
}

void SoundManager::PlayLoop(const SoundClipRef& x) {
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
