/*
 * Passes a drumstick's entry into the trigger on to PlayInstrument. The object to animate is a
 * separate reference, so the trigger may sit on a different object from the instrument's
 * AnimationPlayer.
 */
#include "activities/DrumStickCollision.h"

#include "activities/DrumSetScript.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(DrumStickCollision, Behaviour, musicalInstrument, instrumentAnimation, instrumentSound,
                    instrumentPS, hasAnimaton, hasParticleSystem)

void DrumStickCollision::OnTriggerBegin(HitShape& other) {
  if (other.sceneObject().tag != "stick") return;
  PlayInstrument(musicalInstrument.get(), instrumentAnimation, instrumentSound, instrumentPS.get(), hasAnimaton,
                 hasParticleSystem);
}

}  // namespace ph
