/*
 * Recomputes the points of a line each frame from world time; fewer than two would divide by zero
 * in the spacing.
 */
#include "app/demo/DemoWave.h"

#include <cmath>

#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(DemoWave, Behaviour, from, to, amplitude, points)

void DemoWave::OnFrame() {
  auto* line = sceneObject().GetComponent<PolyLine>();
  if (!line || points < 2) return;
  line->SetPositionCount(points);
  float t = static_cast<float>(world().time.time);
  for (int i = 0; i < points; ++i) {
    float u = float(i) / float(points - 1);
    Vec3 p = Vec3::Lerp(from, to, u);
    // The last sine fades to zero at both ends, pinning them while the wave travels.
    p.y += std::sin(u * 2 * kPi * 1.5f - t * 3) * amplitude * std::sin(u * kPi);
    line->SetPosition(i, p);
  }
}

}  // namespace ph
