#pragma once

#include <vector>

#include "platform/camera/Camera.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The drag controller of a room: picks the front-most draggable item under a touch, carries it with the
// finger (scaled by its height in the room) and, 0.05 s after release, lets it resolve where it lands.
// Other behaviours may clear `selectedItem` to take the dragged item over before it is dropped.
class ItemMover : public Behaviour {
  PH_COMPONENT_TYPE(ItemMover)
 public:
  static Ref<ItemMover> instance;
  float TopYLimit = 0;
  float BottomYLimit = -2;
  float minScaling = 0.4f;
  float maxScaling = 1;
  LayerMask interactableLayer;
  std::vector<Ref<SceneObject>> ignoringItems;
  Ref<Camera> myCamera;
  Vec3 location;
  static Ref<SceneObject> selectedItem;
  static Vec3 previousPosition;
  bool stop = false;
  Vec3 offset;
  Vec3 curScreenPoint;
  Vec3 curPosition;
  float screenMaxHeight = 0;

  void OnTouchBegin(Vec3 mosPos);
  void OnTouchMoved();
  void OnTouchEnded();
  // Lets go of the dragged item at once, where it is, as a release would: its drop resolves now. Whoever must
  // record the room (the room saver) calls it, so that nothing is recorded in the finger.
  void FinishDragNow();
  // Uniform scale by height: minScaling at y >= 0 growing to maxScaling at BottomYLimit and below.
  void ChangeMyScaleAccordingToWorld(SceneObject* objectToScale);
  // The same rule for any height.
  float ScaleAt(float y) const;
  // A prop takes `item` over: if the finger holds it, the drag ends there without a drop. An item other than
  // `item` in the finger stays there.
  static void LetGoOf(const SceneObject& item);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnStarted() override;

 private:
  TimedTask Release();
  // The release's drop: the selected item is let go and resolves where it lands.
  void DropSelectedItem();
  Vec3 PointerWorld(Vec3 screen) const;
};

}  // namespace ph
