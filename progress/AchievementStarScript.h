#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/assets/Sprite.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

class World;

// The star controller of a room, on the main camera's object. It places the room's share of the star cycle,
// fills the star bar slot by slot, and when the bar is full freezes the room, grows the gift and unlocks the
// next character. It also freezes and unfreezes the room for every pop-up that must block play; freezes nest.
class AchievementStarScript : public Behaviour {
  PH_COMPONENT_TYPE(AchievementStarScript)
 public:
  std::vector<Ref<SceneObject>> tapObject;
  std::vector<Ref<SceneObject>> dragObject;
  std::vector<int> dragObjectWhichAreFalse;
  std::vector<Ref<SceneObject>> characterObject;
  std::vector<Ref<SceneObject>> doors;
  std::vector<int> doorsObjectWhichAreDisabled;
  std::vector<Ref<SceneObject>> lockers;
  std::vector<int> lockersObjectWhichAreDisabled;
  std::vector<Ref<SceneObject>> buttons;
  std::vector<int> buttonsWhichAreFalse;
  Ref<SceneObject> collectionPopUp;
  std::vector<Ref<SceneObject>> stars;
  std::vector<Ref<SceneObject>> starPoints;
  Ref<SceneObject> rewardedStar;
  Ref<SceneObject> starBar;
  std::vector<Ref<SceneObject>> starCollection;
  Ref<SceneObject> package;
  Ref<SceneObject> packageToOpen;
  Ref<SceneObject> blackScreen;
  Ref<SceneObject> characterButton;
  std::vector<SpriteRef> characters;
  std::vector<Ref<SceneObject>> charactersToUnlock;
  int sceneNumber = 0;
  SoundClipRef rewardSound;
  SoundClipRef dingSound;
  Ref<ParticleEffect> rewardPS;
  bool stop = false;

  // The star controller on the main camera's object, or null.
  static AchievementStarScript* OnMainCamera(const World& world);

  void DisableInteractiveItems();
  void EnableInteractiveItems();
  void RewardStar();
  void OpenPackage();
  void UnlockCharacter();
  void DisableCollectionPopUp();
  void ResetValues();

  // An unlockable character whose lock marker shows: it stays in the drawer.
  bool IsShownLocked(const SceneObject& character) const;
  // The slot the next star flies to, taken at once so that two stars in flight never share one; -1 when the
  // bar takes no more stars (full, in the gift, or every character unlocked).
  int ReserveSlot();
  // A star has reached its reserved slot.
  void FillSlot(int slot);

  void OnStarted() override;
  void OnFrame() override;

 private:
  void Distribute();
  void PlaceStars();
  void ShowLocked(SceneObject& character, bool locked);
  void ShowUnlockedCharacters();
  // Lets the star flights of this room end before the gift opens.
  int starsInFlight_ = 0;
  int freezeDepth_ = 0;
};

}  // namespace ph
