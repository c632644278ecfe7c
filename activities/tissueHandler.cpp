/*
 * Gives each sheet after the first a sorting order taken from the box's sprite, and clears `stop`
 * when a sheet is released.
 */
#include "activities/tissueHandler.h"

#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"

namespace ph {

PH_DEFINE_COMPONENT(tissueHandler, SheetDispenser)

void tissueHandler::ReadySheet(SceneObject& sheet, bool first) {
  if (first) return;
  // The box is the parent of parentObject; without a sprite on it the sheet keeps its own order.
  SceneObject* box = parentObject->parent();
  auto* boxView = box ? box->GetComponent<SpriteView>() : nullptr;
  if (!boxView) return;
  for (SpriteView* v : sheet.GetComponentsInChildren<SpriteView>(true)) v->sortingOrder = boxView->sortingOrder + 1;
}

void tissueHandler::Released() {
  Animate(false);
  stop = false;
}

}  // namespace ph
