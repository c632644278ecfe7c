#include "roomstate/ObjectGenerator.h"

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/SoundManager.h"
#include "platform/camera/Camera.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(ObjectGenerator, Behaviour, arrayOfObjectsHolding, isObjectToHideAutoAtStart, currentIndexToActive,
                    instantiationPoint, isGenerateInfinite, isObjectPickWhenClick, tappingSound)

void ObjectGenerator::OnStarted() {
  for (const auto& o : arrayOfObjectsHolding) {
    if (!o) continue;
    if (auto* item = o->GetComponent<Interactable>()) item->isAllowToDrag = false;
    if (isObjectToHideAutoAtStart) o->SetActive(false);
  }
}

Vec3 ObjectGenerator::HandOutPoint() const {
  return instantiationPoint ? instantiationPoint->position() : sceneObject().position();
}

void ObjectGenerator::OnPointerDown() {
  CameraController::stop = true;
  if (ItemMover::selectedItem) return;
  if (tappingSound && SoundManager::instance) SoundManager::instance->PlayEffect(tappingSound);
  int count = static_cast<int>(arrayOfObjectsHolding.size());
  if (currentIndexToActive < 0) currentIndexToActive = 0;

  if (currentIndexToActive >= count && !isGenerateInfinite) {
    // Used up: its own extra children go out one by one, the second child each time.
    if (sceneObject().childCount() < 2) return;
    SceneObject* extra = sceneObject().GetChild(1);
    extra->SetActive(true);
    // Off the generator first, so that where it lands (a point it is put on) is where it stays.
    extra->SetParent(nullptr, true);
    extra->SetPosition(HandOutPoint());
    if (auto* item = extra->GetComponent<Interactable>()) {
      item->isAllowToDrag = true;
      item->InteractedWith();
    }
    return;
  }
  if (count == 0) return;
  if (currentIndexToActive >= count) currentIndexToActive = 0;
  if (SceneObject* item = arrayOfObjectsHolding[static_cast<size_t>(currentIndexToActive)].get()) HandOut(*item);
  ++currentIndexToActive;
}

void ObjectGenerator::HandOut(SceneObject& o) {
  o.SetParent(nullptr, true);
  o.SetActive(true);
  auto* item = o.GetComponent<Interactable>();
  if (item) item->isAllowToDrag = true;
  if (isObjectPickWhenClick) {
    Vec3 screen = world().input.mousePosition();
    Camera* cam = Camera::main();
    Vec3 at = cam ? cam->ScreenToWorldPoint(screen) : screen;
    o.SetPosition({at.x, at.y, 0});
    if (ItemMover::instance) ItemMover::instance->OnTouchBegin(screen);
    // Not taken by the finger (a release still under way, another item in front): it lands from there.
    if (ItemMover::selectedItem.get() != &o && item) item->InteractedWith();
    return;
  }
  o.SetPosition(HandOutPoint());
  if (item) item->InteractedWith();
}

void ObjectGenerator::OnPointerUp() { CameraController::stop = false; }

}  // namespace ph
