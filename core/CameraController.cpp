/*
 * Moves the camera sideways by dragging and keeps its view on the room background. OnStarted finds
 * the camera and the background, and ComputeLimits turns their widths into a range for the
 * camera's x. A press stores the pointer and camera positions, each held frame places the camera
 * from those two, and the release ends the drag.
 */
#include "core/CameraController.h"

#include "core/MainScript.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"

namespace ph {

PH_DEFINE_COMPONENT(CameraController, Behaviour, PH_FIELD(CameraController, isTouchEnabled, false),
                    PH_FIELD(CameraController, myCamera), PH_FIELD(CameraController, minimum_CameraX, 0.0f),
                    PH_FIELD(CameraController, maximum_CameraX, 0.0f),
                    PH_FIELD(CameraController, TouchStartingPosition, Vec3()),
                    PH_FIELD(CameraController, currentTouchPosition, Vec3()),
                    PH_FIELD(CameraController, CameraStartingPostion, Vec3()), PH_FIELD(CameraController, bgTransform),
                    PH_FIELD(CameraController, onTouchMove, false), PH_FIELD(CameraController, currentFingerID, 0))

Ref<CameraController> CameraController::instance;
bool CameraController::stop = false;

void CameraController::OnCreated() {
  instance = this;
  isTouchEnabled = true;
}

void CameraController::OnStarted() {
  myCamera = Camera::main();
  bgTransform = MainScript::instance ? MainScript::instance->bgTransform.get() : nullptr;
  ComputeLimits();
}

void CameraController::ComputeLimits() {
  SpriteView* bg = bgTransform ? bgTransform->GetComponent<SpriteView>() : nullptr;
  // Stored before the check below, so that a missing background is reported once per aspect change
  // and not on every frame.
  if (myCamera) limitsAspect_ = myCamera->aspect();
  if (!myCamera || !bg) {
    LogError(sceneObject().Path() + ": CameraController needs the main camera and the room background");
    return;
  }
  float h = myCamera->halfWidth();
  float b = bgTransform->position().x;
  float w = bg->bounds().size.x;
  // The camera's centre must stay half a view away from each edge. A background 20 wide centred at
  // 0 with a half view of 5 gives limits of -5 and 5.
  minimum_CameraX = b - 0.5f * w + h;
  maximum_CameraX = b + 0.5f * w - h;
}

float CameraController::Clamped(float x) const {
  if (x < minimum_CameraX) return minimum_CameraX;
  if (x > maximum_CameraX) return maximum_CameraX;
  return x;
}

void CameraController::OnFrame() {
  if (!myCamera) return;
  if (myCamera->aspect() != limitsAspect_) {
    // The window was resized or went fullscreen: the view's width, and with it the limits, changed.
    ComputeLimits();
    SceneObject& cam = myCamera->sceneObject();
    Vec3 p = cam.position();
    cam.SetPosition({Clamped(p.x), p.y, p.z});
  }
  const Input& in = world().input;
  if (in.GetMouseButtonDown()) {
    // A press refused here leaves onTouchMove false, so moving on with the button held does not
    // start a drag later.
    if (in.IsPointerOverUi() || in.IsUiElementSelected() || stop) return;
    TouchStartingPosition = in.mousePosition();
    CameraStartingPostion = myCamera->sceneObject().position();
    onTouchMove = true;
  } else if (in.GetMouseButtonUp()) {
    onTouchMove = false;
  } else if (onTouchMove) {
    // Pauses the drag without ending it; if stop is cleared while the button is still down, the
    // drag goes on from its original start.
    if (stop) return;
    currentTouchPosition = in.mousePosition();
    // Both points are converted with the camera where it is now, so its own movement since the
    // press cancels out.
    Vec3 d = myCamera->ScreenToWorldPoint(currentTouchPosition) - myCamera->ScreenToWorldPoint(TouchStartingPosition);
    // The camera moves against the pointer, so the room follows the finger: from x = 1, a drag of
    // 2 units to the right puts the camera at -1, if the limits allow it.
    float x = Clamped(CameraStartingPostion.x - d.x);
    SceneObject& cam = myCamera->sceneObject();
    cam.SetPosition({x, cam.position().y, -10});
  }
}

}  // namespace ph
