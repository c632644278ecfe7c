/*
 * Aims each cloud at the box's full position, so it also drifts up or down to the box's height on
 * the way.
 */
#include "effects/CloudAnimation.h"

#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(CloudAnimation, AmbientSpawner, clouds, cloudsToInstantiate, maxDelay, minDelay, maxY, minY, box,
                    speed, instantiateCloud)

Vec3 CloudAnimation::TargetOf(const SceneObject& /*mover*/, Vec3 boxAt) const { return boxAt; }

}  // namespace ph
