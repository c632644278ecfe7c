/*
 * Aims each vehicle at the box's full position and, after each move, starts its sound again once
 * it has ended; a vehicle without a SoundPlayer just drives silently.
 */
#include "effects/VehicleAnimation.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(VehicleAnimation, AmbientSpawner, vehicle, vehiclesToInstantiate, maxDelay, minDelay, maxY, minY,
                    box, speed, instantiateVehicle)

Vec3 VehicleAnimation::TargetOf(const SceneObject& /*mover*/, Vec3 boxAt) const { return boxAt; }

void VehicleAnimation::AfterMove(SceneObject& mover) {
  auto* sound = mover.GetComponent<SoundPlayer>();
  if (sound && !sound->isPlaying()) sound->Play();
}

}  // namespace ph
