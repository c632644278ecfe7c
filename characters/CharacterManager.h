#pragma once

#include <vector>

#include "core/Interactable.h"

namespace ph {

class PlacingObjectData;

// A character of the family: an item that lands by its own rule (into any area or seat that lists it, on the
// floor sorted among the other characters and the props around it, or back where it was picked up, or into
// the drawer). Its body is a rig of skinned parts under "SpriteMeshes"; its outfits are alternative children,
// one active at a time; its hands are small areas that can hold an item.
class CharacterManager : public Interactable {
  PH_COMPONENT_TYPE(CharacterManager)
 public:
  std::vector<Ref<SceneObject>> arrayOfDress;
  std::vector<Ref<SceneObject>> arrayOfPants;
  int currentDressNumber = 0;
  int currentPantNumber = 0;
  bool AutoGetParts = false;
  std::vector<Ref<SceneObject>> arrayOfHands = std::vector<Ref<SceneObject>>(2);
  std::vector<Ref<PlacingObjectData>> arrayOfBodyParts;
  bool stopRecursion = false;
  bool stopAnimationEvent = false;
  bool isInCharacterBar = true;

  void GetActiveDressNumber();
  void GetActivePantNumber();
  void ChangeMyDressTo(int index);
  void ChangeMyPantTo(int index);
  void InteractedWith() override;
  void ResetMyCharacter();
  // Animation events: bring an arm in front of (1) or behind (anything else) the whole body, once per
  // animation until ResetMyAnimatorEventValues.
  void ChangeLeftHandSorting(int orderNumber);
  void ChangeRightHandSorting(int orderNumber);
  void ResetMyAnimatorEventValues();

  void OnStarted() override;

 private:
  // Sorts among the characters and props at its feet; hides Interactable's depth rule for this class only.
  void ChangeMySortingOrderAccordingToWorld();
  void ChangeArmSorting(const char* forearm, int orderNumber);
  bool PlaceInArea(PlacingObjectData& area, SceneObject* point, bool foundBelow);
};

}  // namespace ph
