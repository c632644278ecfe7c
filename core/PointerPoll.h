#pragma once

#include "platform/core/Math.h"

namespace ph {

class HitShape;
class World;

// For props that read the primary pointer themselves each frame (the mouse button, or the first touch)
// instead of listening to the touch hub.

// The pointer in world units through the main camera, with z = 0.
Vec3 PointerWorldPoint(const World& world);

// `p` lies within the world bounds of `shape` (x and y). A missing or disabled shape, or one on an inactive
// object, contains nothing.
bool ShapeBoundsContain(const HitShape* shape, Vec3 p);

}  // namespace ph
