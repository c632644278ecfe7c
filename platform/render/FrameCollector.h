#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace ph {

class Camera;
class World;

// A point the debug overlay marks, with an optional label.
struct DebugMarker {
  Vec3 position;
  Color color{1, 0, 1, 1};
  std::string label;
};

struct FrameOptions {
  bool debugOverlay = false;  // hit shapes, markers and sorting orders on top
};

// Collects what a frame of `world` draws on a target of world.screen's size, in drawing order:
//   1. the main camera's view, letterboxed: sprites, skinned sprites, particles and lines ordered by sorting
//      layer (SortingLayers), then sorting order, then scene order; mask sprites clip the sprites that
//      interact with masks and are not drawn themselves
//   2. the interface: canvases by their sorting order, each in hierarchy order
//   3. the overlay pass (OverlayDrawer components), by depth
//   4. the debug overlay, when asked for
// Runs OnOverlay of the world's overlay drawers; call it once per drawn frame, between frames.
void CollectFrame(World& world, DrawList& out, const FrameOptions& options = {});

// Only the scene as `camera` sees it, on a width x height target (for captures).
void CollectCamera(World& world, const Camera& camera, int width, int height, DrawList& out);

// Sources of debug markers: subscribers add the points they want to see (placement points, for example).
Event<World&, std::vector<DebugMarker>&>& DebugMarkerSources();

}  // namespace ph
