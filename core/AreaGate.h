#pragma once

namespace ph {

class SceneObject;

// What lies in a placement area made usable or not: every Interactable below the area (inactive ones and
// characters included, the area's own left alone) enabled and draggable, or disabled and held in place.
void SetItemsInAreaUsable(SceneObject& area, bool usable);

// The area itself takes drops (its PlacingObjectData enabled) or not, and so do the items lying in it.
void SetAreaUsable(SceneObject& area, bool usable);

}  // namespace ph
