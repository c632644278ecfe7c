#pragma once

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace ph {

using TouchBegin = Event<Vec3>;  // mousePosition: screen pixels, z = 0
using TouchMoved = Event<>;
using TouchEnded = Event<>;

// The one reader of touch input in a room. Each frame it turns the first touch (or the primary mouse button)
// into three events. A touch that begins on the user interface raises no OnMouseDown. Subscribers run inside
// this behaviour's frame step and may subscribe or unsubscribe anyone; the delivery in progress is unaffected.
class MainScript : public Behaviour {
  PH_COMPONENT_TYPE(MainScript)
 public:
  static Ref<MainScript> instance;
  Ref<SceneObject> bgTransform;
  bool isTouchEnabled = true;
  static TouchBegin OnMouseDown;
  static TouchMoved OnMouseMoved;
  static TouchEnded OnMouseEnded;
  static float maxHeightFromCenter;

  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;

 private:
  bool PointerFree() const;
};

}  // namespace ph
