#pragma once

#include "platform/core/Math.h"

namespace ph {

class SceneObject;
class World;

// The primary pointer (the first touch, else the mouse) as a world point through the main camera, z = 0; the
// screen point itself when there is no camera. For props that poll the pointer themselves.
Vec3 PointerInWorld(const World& world);

// A tap at world point `p` hits `o` when p lies inside the box around o's HitShape. No object, no shape, a
// disabled shape or an inactive object is never hit.
bool TapHits(const SceneObject* o, Vec3 p);

// Where an interface element (an object with a UiRect) shows, as a world point through the main camera, z = 0:
// something of the room can fly to it or start from it. Its own position without a UiRect or a camera.
Vec3 InterfaceToWorld(const SceneObject& element);
// Puts an interface element's centre over a world point.
void PutInterfaceAt(SceneObject& element, Vec3 worldPoint);

}  // namespace ph
