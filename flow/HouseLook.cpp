/*
 * Picks a sprite from looks by the selected house's index and puts it on the object's SpriteView;
 * an index outside the list or an empty entry returns before the view is touched.
 */
#include "flow/HouseLook.h"

#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(HouseLook, Behaviour, looks)

void HouseLook::OnCreated() { Apply(); }

void HouseLook::Apply() {
  int house = GameManager::houseSelected;
  if (house < 0 || house >= static_cast<int>(looks.size()) || !looks[static_cast<size_t>(house)]) return;
  if (SpriteView* view = sceneObject().GetComponent<SpriteView>()) view->sprite = looks[static_cast<size_t>(house)];
}

}  // namespace ph
