#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ph {

class SceneObject;

// A hanging thread: a chain of points held at their spacing by distance constraints and pulled by gravity
// (position Verlet, a few constraint passes a step). The first and last points are pinned: whoever holds the
// thread moves them, and the points between hang and swing after them. The points are objects, so anything
// can draw them (a PolyLine through their positions).
//
// It steps in its OnFrame, after the behaviours before it in scene order have moved the ends (a thread made
// at run time is a new root, so it comes after its owner). The first step lays the free points on the line
// between the pins, so a thread tied far from where its template was drawn does not fly in.
class Rope : public Component {
  PH_COMPONENT_TYPE(Rope)
 public:
  std::vector<Ref<SceneObject>> points;  // from the tied end to the moving end
  float length = 0;                      // the whole thread; 0: the distance between the ends at first, times slack
  float slack = 1.15f;
  Vec2 gravity{0, -6};
  float damping = 0.96f;  // velocity kept from one 60th of a second to the next
  int iterations = 8;     // constraint passes a step
  bool pinFirst = true;
  bool pinLast = true;

  // Lays the free points on the line between the ends again, at rest.
  void Settle();
  float segmentLength() const { return segment_; }

  void OnEnabled() override;
  void OnFrame() override;

 private:
  void Step(float dt);
  std::vector<Vec3> previous_;
  float segment_ = 0;
  bool laid_ = false;
};

}  // namespace ph
