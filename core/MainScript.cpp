/*
 * Polls input once a frame and passes it on through static events, so listeners need no reference
 * to this object. It also publishes half the background's height as maxHeightFromCenter, measured
 * each time the component is enabled.
 */
#include "core/MainScript.h"

#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(MainScript, Behaviour, bgTransform, isTouchEnabled)

PH_RUN_STATIC(Ref<MainScript>, MainScript::instance);
PH_RUN_STATIC_UNSHOWN(TouchBegin, MainScript::OnMouseDown);
PH_RUN_STATIC_UNSHOWN(TouchMoved, MainScript::OnMouseMoved);
PH_RUN_STATIC_UNSHOWN(TouchEnded, MainScript::OnMouseEnded);
PH_RUN_STATIC(float, MainScript::maxHeightFromCenter, 0);

void MainScript::OnCreated() {
  instance = this;
  isTouchEnabled = true;
}

void MainScript::OnEnabled() {
  SpriteView* bg = bgTransform ? bgTransform->GetComponent<SpriteView>() : nullptr;
  if (!bg) {
    LogError(sceneObject().Path() + ": MainScript needs a background with a SpriteView");
    return;
  }
  // A background 10.8 units high gives 5.4; without one, the earlier value stays.
  maxHeightFromCenter = 0.5f * bg->bounds().size.y;
}

bool MainScript::PointerFree() const {
  const Input& in = world().input;
  return !in.IsPointerOverUi() && !in.IsUiElementSelected();
}

void MainScript::OnFrame() {
  const Input& in = world().input;
  if (isTouchEnabled) {
    // In touch mode the mouse branch below is never reached, and fingers after the first are
    // ignored.
    if (in.touchCount() == 0) return;
    const Touch& t = in.GetTouch(0);
    switch (t.phase) {
      case TouchPhase::Began:
        if (PointerFree()) OnMouseDown.Invoke({t.position.x, t.position.y, 0});
        break;
      case TouchPhase::Moved:
        OnMouseMoved.Invoke();
        break;
      case TouchPhase::Ended:
        OnMouseEnded.Invoke();
        break;
      case TouchPhase::Stationary:
      case TouchPhase::Cancelled:
        break;
    }
    return;
  }
  if (in.GetMouseButtonDown()) {
    // Only the press is tested against the interface, so a drag that started in the room goes on
    // when it passes over a button.
    if (PointerFree()) OnMouseDown.Invoke(in.mousePosition());
  } else if (in.GetMouseButtonUp()) {
    OnMouseEnded.Invoke();
  } else if (in.GetMouseButton()) {
    // Raised every frame the button is held, even if the mouse rests.
    OnMouseMoved.Invoke();
  }
}

}  // namespace ph
