#pragma once

#include "platform/audio/SoundPlayer.h"
#include "platform/scene/SceneObject.h"

namespace ph {

// Gives an object a looping player of its own: a new SoundPlayer is added, and the first player of the
// object (the new one unless it had one already) is set to loop at `volume` without playing on creation.
inline SoundPlayer* AddLoopPlayer(SceneObject& o, float volume) {
  o.AddComponent<SoundPlayer>();
  SoundPlayer* p = o.GetComponent<SoundPlayer>();
  p->playOnAwake = false;
  p->loop = true;
  p->SetVolume(volume);
  return p;
}

}  // namespace ph
