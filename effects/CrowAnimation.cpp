/*
 * Aims each crow at the box's x but at the crow's own height, which keeps its path level, and
 * handles its sound after each move.
 */
#include "effects/CrowAnimation.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(CrowAnimation, AmbientSpawner, crow, crowsToInstantiate, maxDelay, minDelay, maxY, minY, box, speed,
                    instantiateCrow)

Vec3 CrowAnimation::TargetOf(const SceneObject& mover, Vec3 boxAt) const { return {boxAt.x, mover.position().y, 0}; }

void CrowAnimation::AfterMove(SceneObject& mover) {
  auto* sound = mover.GetComponent<SoundPlayer>();
  // The isPlaying test lets a call finish before it starts again instead of restarting it every
  // frame.
  if (mover.position().x < 2.0f && sound && !sound->isPlaying()) sound->Play();
}

}  // namespace ph
