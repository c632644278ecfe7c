#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace ph {

class SceneObject;
class ThreadRenderer;

// What a thread owner (a thread attacher, a line between two points) makes each time it is enabled.
struct MadeThread {
  SceneObject* thread = nullptr;
  ThreadRenderer* renderer = nullptr;
  SceneObject* endPoint = nullptr;  // the thread's last point, which the owner drives
};

// Copies `prefab` into a new root and activates it; gives its PolyLine `material` (when not empty), a solid
// opaque `color` and `width` at both ends; ties its first point at `tiedTo` once. A template without a
// ThreadRenderer or without points is logged, naming `owner`.
MadeThread MakeThread(const SceneObject& owner, const SceneObject* prefab, const std::string& material, Color color,
                      float width, const SceneObject* tiedTo);

}  // namespace ph
