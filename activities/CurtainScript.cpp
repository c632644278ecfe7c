/*
 * Swaps a curtain between its closed object and its open pieces on a tap, and switches what lies
 * behind it to match. isOpen decides which of the two looks a tap is tested against, and each swap
 * changes looks, access and flag together. The flag is also applied once at the start, so doors
 * and areas agree with it before the first tap.
 */
#include "activities/CurtainScript.h"

#include "core/AreaGate.h"
#include "core/PointerPoll.h"
#include "core/SoundManager.h"
#include "flow/DoorScript.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(CurtainScript, Behaviour, curtain, curtains, objects, placingObject, curtainSound, location, isOpen)

namespace {
bool Hits(const Ref<SceneObject>& o, Vec3 p) { return o && ShapeBoundsContain(o->GetComponent<HitShape>(), p); }
}  // namespace

void CurtainScript::OnStarted() { SetBehindUsable(isOpen); }

void CurtainScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTouchBegin();
}

void CurtainScript::SetBehindUsable(bool usable) {
  SetDoorsUsable(objects, usable);
  for (const auto& area : placingObject)
    if (area) SetAreaUsable(*area, usable);
}

void CurtainScript::OnTouchBegin() {
  location = PointerWorldPoint(world());
  if (!isOpen) {
    if (!Hits(curtain, location)) return;
    if (SoundManager::instance) SoundManager::instance->PlayEffect(curtainSound);
    curtain->SetActive(false);
    for (const auto& piece : curtains)
      if (piece) piece->SetActive(true);
    SetBehindUsable(true);
    isOpen = true;
    // Without this return the same tap would be tested against the pieces just shown and could
    // close the curtain again.
    return;
  }
  bool hit = false;
  // One piece under the pointer is enough; after a hit the remaining pieces are not tested.
  for (const auto& piece : curtains) hit = hit || Hits(piece, location);
  if (!hit) return;
  if (SoundManager::instance) SoundManager::instance->PlayEffect(curtainSound);
  if (curtain) curtain->SetActive(true);
  for (const auto& piece : curtains)
    if (piece) piece->SetActive(false);
  SetBehindUsable(false);
  isOpen = false;
}

}  // namespace ph
