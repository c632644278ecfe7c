/*
 * Feeds sheets one at a time from the pointer state it polls each frame. The waiting sheet is
 * tmpTissue; a press that hits it moves it over to tmp, loose in the scene, and a successor may
 * take its place. While the button is held tmp follows the pointer, and the release passes it to
 * its Interactable and clears tmp. Subclasses shape this through ReadySheet and the hooks around a
 * pull.
 */
#include "activities/SheetDispenser.h"

#include <algorithm>
#include <string>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/PointerTap.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "progress/AchievementStarScript.h"

namespace ph {

PH_DEFINE_ABSTRACT_COMPONENT(SheetDispenser, Behaviour, areasToCollideWith, maximumTissuesToInstantiate, stop, location,
                             tissuePrefab, parentObject, tapSound, tissueOutSound, hasAnimation, tmpTissue, tmp,
                             counter)

void SheetDispenser::OnStarted() {
  counter = 1;
  stop = false;
  CreateSheet(true);
  // The first sheet is frozen with the room's other items while a pop-up blocks play.
  if (auto* stars = AchievementStarScript::OnMainCamera(world()); stars && tmpTissue)
    stars->dragObject.push_back(tmpTissue);
}

void SheetDispenser::OnFrame() {
  const Input& input = world().input;
  if (input.GetMouseButtonDown())
    OnTouchBegin();
  else if (input.GetMouseButtonUp())
    OnTouchEnded();
  else if (input.GetMouseButton())
    OnTouchMoved();
}

void SheetDispenser::CreateSheet(bool first) {
  if (!tissuePrefab || !parentObject) return;
  SceneObject* sheet = world().Instantiate(*tissuePrefab, parentObject->position(), Quat{}, parentObject);
  sheet->name = tissuePrefab->name + " " + std::to_string(counter);
  ++counter;
  tmpTissue = sheet;
  // The entry stays on this list until OnTouchEnded removes it, so the drag controller and this
  // class do not both move the sheet.
  if (ItemMover::instance) ItemMover::instance->ignoringItems.push_back(sheet);
  ReadySheet(*sheet, first);
}

void SheetDispenser::OnTouchBegin() {
  location = PointerInWorld(world());
  if (stop || !tmpTissue) return;
  if (!TapHits(tmpTissue, location)) return;
  Pulling();
  if (SoundManager::instance) SoundManager::instance->PlayEffect(tissueOutSound);
  ItemMover::selectedItem = nullptr;
  tmp = tmpTissue;
  // Cleared before CreateSheet, which fills it again. If no further sheet is due it stays null,
  // and later presses return early.
  tmpTissue = nullptr;
  tmp->SetParent(nullptr, true);
  Animate(true);
  SetSortingLayer(*tmp, "Drag_Layer");
  // The counter already holds the next sheet's number. With a maximum of 3, the pulls at counter 2
  // and 3 make sheets 2 and 3; the third pull finds 4 and leaves the slot empty.
  if (counter <= maximumTissuesToInstantiate) CreateSheet(false);
  if (auto* item = tmp->GetComponent<Interactable>()) {
    // The template may list fewer areas than the dispenser gives; it gets as many places as it needs.
    auto& areas = item->arrayOfAreasToCollideWith;
    if (areas.size() < areasToCollideWith.size()) areas.resize(areasToCollideWith.size());
    std::copy(areasToCollideWith.begin(), areasToCollideWith.end(), areas.begin());
    item->tappingSound = tapSound;
  }
  Pulled();
}

void SheetDispenser::OnTouchMoved() {
  if (!tmp) return;
  Vec3 p = PointerInWorld(world());
  tmp->SetPosition({p.x, p.y, 0});
}

void SheetDispenser::OnTouchEnded() {
  if (!tmp) return;
  Ref<SceneObject> sheet = tmp;
  SetSortingLayer(*sheet, "Default_Layer");
  Released();
  if (CameraController::instance) CameraController::instance->SetEnabled(true);
  if (auto* item = sheet->GetComponent<Interactable>()) {
    // InteractedWith runs other code that could remove the component, so it is reached afterwards
    // through a Ref that is tested first.
    Ref<Interactable> keep(item);
    item->InteractedWith();
    if (keep) keep->SetEnabled(true);
  }
  if (ItemMover::instance) {
    auto& ignoring = ItemMover::instance->ignoringItems;
    auto it = std::find(ignoring.begin(), ignoring.end(), sheet);
    if (it != ignoring.end()) ignoring.erase(it);
  }
  if (SoundManager::instance) SoundManager::instance->StopLoop();
  tmp = nullptr;
}

void SheetDispenser::Animate(bool on) {
  auto* anim = sceneObject().GetComponent<AnimationPlayer>();
  if (!hasAnimation || !anim) return;
  if (!on) anim->Rebind();
  anim->SetEnabled(on);
}

}  // namespace ph
