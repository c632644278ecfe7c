/*
 * A pointer press that hits this object plays the click sound and puts the next pair of pictures
 * on the two children of tpDoor. The closed list alone sets the length of the cycle, and index_
 * holds the pair to show next.
 */
#include "activities/TpSpriteChangeScript.h"

#include "core/PointerTap.h"
#include "core/SoundManager.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(TpSpriteChangeScript, Behaviour, tpDoor, tpOpenSprite, tpCloseSprite, location, index_)

namespace {
void Show(SceneObject* part, const std::vector<SpriteRef>& looks, int index) {
  // A missing part or an index past a shorter list leaves the picture as it is.
  if (!part || index < 0 || index >= static_cast<int>(looks.size())) return;
  if (auto* view = part->GetComponent<SpriteView>()) view->sprite = looks[static_cast<size_t>(index)];
}
}  // namespace

void TpSpriteChangeScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTouchBegin();
}

void TpSpriteChangeScript::OnTouchBegin() {
  location = PointerInWorld(world());
  if (!TapHits(&sceneObject(), location)) return;
  if (SoundManager::instance) SoundManager::instance->PlayEffect(SoundManager::instance->buttonClick);
  // Lists of unequal length show what they have; an empty list has no look to go to.
  if (tpCloseSprite.empty()) return;
  // index_ is a public field, so a value outside the list restarts at 0.
  if (index_ < 0 || index_ >= static_cast<int>(tpCloseSprite.size())) index_ = 0;
  if (tpDoor) {
    Show(tpDoor->GetChild(0), tpCloseSprite, index_);
    Show(tpDoor->GetChild(1), tpOpenSprite, index_);
  }
  // With three closed pictures the index runs 0, 1, 2 and back to 0.
  ++index_;
  if (index_ >= static_cast<int>(tpCloseSprite.size())) index_ = 0;
}

}  // namespace ph
