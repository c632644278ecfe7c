#pragma once

#include <string>
#include <vector>

#include "core/Interactable.h"
#include "platform/assets/Sprite.h"
#include "platform/render/SpriteView.h"

namespace ph {

class PlacingObjectData;

// A folded garment on a rack. Dropped on someone who may wear it, that character changes into the matching
// dress and the garment goes straight back to its place on the rack; dropped on the floor it goes back too;
// an area that lists it takes it like any item.
class ClothAttacherObjects : public Interactable {
  PH_COMPONENT_TYPE(ClothAttacherObjects)
 public:
  std::vector<SpriteRef> arrayOfFoldedTextures;
  std::vector<SpriteRef> arrayOfUnfoldedTextures;
  int currentIndexHolding = 0;
  std::string targetObjectTag;
  Ref<SpriteView> mySpriteRenderer;
  SpriteRef currentDressSprite;
  SpriteRef currentPantSprite;
  Vec3 previousPosition;
  Ref<SceneObject> parentObject;
  int childNum = 0;

  void InteractedWith() override;
  void DressSprite();
  void resetDressSprite(SpriteView* startDress);
  void resetPantSprite();
  void GoToGround();

  void OnStarted() override;

 private:
  void BackToTheRack(bool scaleBeforeParent);
  void Show(const SpriteRef& look);
  void FitBoxToSprite();
  bool TakeArea(PlacingObjectData& area, SceneObject* point, bool foundBelow);
};

}  // namespace ph
