/*
 * Runs a room's star cycle: stars are placed, gathered into the bar and exchanged for a gift that
 * reveals a character. OnStarted restores progress from PreferencesStore and the static state of
 * GameManager, then places this room's stars or shows them again. A star in flight takes a slot
 * through ReserveSlot and lands through FillSlot. OnFrame sees the full bar and freezes the room,
 * OpenPackage and UnlockCharacter carry the reward on, and ResetValues begins the next cycle. The
 * flag stop stays set from the full bar to the end of the unlock, which holds off new reservations
 * and a second gift.
 */
#include "progress/AchievementStarScript.h"

#include <algorithm>
#include <string>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/PointerTap.h"
#include "core/SoundManager.h"
#include "core/SpriteParts.h"
#include "flow/DoorScript.h"
#include "flow/EnviromentScript.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/HitShape.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "platform/ui/Ui.h"
#include "progress/CharacterBarController.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"
#include "roomstate/LockerObject.h"

namespace ph {

PH_DEFINE_COMPONENT(AchievementStarScript, Behaviour, tapObject, dragObject, dragObjectWhichAreFalse, characterObject,
                    doors, doorsObjectWhichAreDisabled, lockers, lockersObjectWhichAreDisabled, buttons,
                    buttonsWhichAreFalse, collectionPopUp, stars, starPoints, rewardedStar, starBar, starCollection,
                    package, packageToOpen, blackScreen, characterButton, characters, charactersToUnlock, sceneNumber,
                    rewardSound, dingSound, rewardPS, stop)
PH_DEFINE_METHODS(AchievementStarScript, PH_METHOD(AchievementStarScript, DisableInteractiveItems),
                  PH_METHOD(AchievementStarScript, EnableInteractiveItems),
                  PH_METHOD(AchievementStarScript, RewardStar), PH_METHOD(AchievementStarScript, OpenPackage),
                  PH_METHOD(AchievementStarScript, UnlockCharacter),
                  PH_METHOD(AchievementStarScript, DisableCollectionPopUp))

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// An unset reference or an object without the component is passed over, so a room may leave parts
// of the reward sequence out.
void SetAnimationPlayer(const Ref<SceneObject>& o, bool enabled) {
  if (o)
    if (auto* anim = o->GetComponent<AnimationPlayer>()) anim->SetEnabled(enabled);
}

void SetButton(const Ref<SceneObject>& o, bool interactable) {
  if (o)
    if (auto* b = o->GetComponent<UiButton>()) b->interactable = interactable;
}

EnviromentScript* RoomEnvironment(const World& world) {
  Camera* cam = Camera::Main(world);
  return cam ? cam->sceneObject().GetComponent<EnviromentScript>() : nullptr;
}

// After a pop-up that came from the character button, the navigation buttons stay hidden.
void HideNavigationAfterCharacterButton(const World& world) {
  EnviromentScript* env = RoomEnvironment(world);
  if (!env || !env->characterButtonPressed) return;
  for (const auto& b : env->naviButton)
    if (b) b->SetActive(false);
}

// A character standing in the drawer while it is shut or moving.
bool InShutDrawer(const SceneObject& character) {
  CharacterBarController* bar = CharacterBarController::instance.get();
  // With no drawer in the room, or one whose stop is clear, no character counts as shut in. Only a
  // character parented directly to a standing point is matched.
  if (!bar || !bar->stop) return false;
  return std::any_of(bar->arrayOfStandingPoints.begin(), bar->arrayOfStandingPoints.end(),
                     [&](const Ref<SceneObject>& p) { return p && character.parent() == p.get(); });
}

// The first child tagged "lock".
SceneObject* LockMarkerOf(const SceneObject& character) {
  // Direct children only; a marker nested deeper is not found.
  for (SceneObject* c : character.children())
    if (c->tag == "lock") return c;
  return nullptr;
}

}  // namespace

AchievementStarScript* AchievementStarScript::OnMainCamera(const World& world) {
  Camera* cam = Camera::Main(world);
  return cam ? cam->sceneObject().GetComponent<AchievementStarScript>() : nullptr;
}

// Characters are matched by name, not by object, so another object with the same name as an
// unlockable one counts too. The marker's own active flag is read, so a hidden parent does not
// make a character look unlocked.
bool AchievementStarScript::IsShownLocked(const SceneObject& character) const {
  bool unlockable = std::any_of(charactersToUnlock.begin(), charactersToUnlock.end(),
                                [&](const Ref<SceneObject>& c) { return c && c->name == character.name; });
  if (!unlockable) return false;
  SceneObject* marker = LockMarkerOf(character);
  return marker && marker->activeSelf();
}

// A locked character is drawn at half opacity with its spring bones and animation stopped;
// unlocking reverses all three. The lock marker is left to the caller.
void AchievementStarScript::ShowLocked(SceneObject& character, bool locked) {
  Color look = locked ? Color{1, 1, 1, 0.5f} : Color{1, 1, 1, 1};
  for (SkinnedSpriteView* v : character.GetComponentsInChildren<SkinnedSpriteView>(!locked)) v->color = look;
  for (SpringBone* b : character.GetComponentsInChildren<SpringBone>(true)) b->animate = !locked;
  if (auto* anim = character.GetComponent<AnimationPlayer>()) anim->SetEnabled(!locked);
}

void AchievementStarScript::ShowUnlockedCharacters() {
  // The first characterIndex entries are the unlocked ones: with an index of 2 and five entries,
  // entries 0 and 1 are shown unlocked. The minimum keeps the loop inside the list.
  int n = std::min(GameManager::characterIndex, static_cast<int>(charactersToUnlock.size()));
  for (int i = 0; i < n; ++i) {
    const Ref<SceneObject>& c = charactersToUnlock[static_cast<size_t>(i)];
    if (!c) continue;
    ShowLocked(*c, false);
    if (SceneObject* marker = LockMarkerOf(*c)) marker->SetActive(false);
  }
}

void AchievementStarScript::OnStarted() {
  stop = false;
  const int unlockable = static_cast<int>(charactersToUnlock.size());
  int stored = PreferencesStore::Shared().GetInt(PreferenceKeys::CurrentIndex);
  // The stored index may not fit this room's list. With 5 characters a stored 7 becomes 5, which
  // logs the warning and then counts as everything unlocked.
  GameManager::characterIndex = std::clamp(stored, 0, unlockable);
  if (GameManager::characterIndex != stored)
    LogWarning("\"" + std::string(PreferenceKeys::CurrentIndex) + "\" is " + std::to_string(stored) + "; there are " +
               std::to_string(unlockable) + " characters to unlock");

  // All are locked first, then the earned ones are opened, so the look follows the stored index
  // and not the state saved in the scene.
  for (const auto& c : charactersToUnlock)
    if (c) ShowLocked(*c, true);
  ShowUnlockedCharacters();

  if (GameManager::allCharactersUnlocked || GameManager::characterIndex >= unlockable) {
    GameManager::allCharactersUnlocked = true;
    if (starBar) starBar->SetActive(false);
    return;
  }
  const int slots = static_cast<int>(starCollection.size());
  // The bar is rebuilt from the shared count: 3 collected stars and 5 slots light slots 0 to 2.
  for (int i = 0; i < std::min(GameManager::numberOfStarsCollected, slots); ++i)
    if (starCollection[static_cast<size_t>(i)]) starCollection[static_cast<size_t>(i)]->SetActive(true);
  // A bar that is already full gets no new stars; OnFrame will start the gift instead.
  if (GameManager::numberOfStarsCollected >= slots) return;

  if (sceneNumber < 0 || sceneNumber >= GameManager::numberOfScenes) {
    LogError("AchievementStarScript: sceneNumber " + std::to_string(sceneNumber) + " is not a star area");
    return;
  }
  const auto r = static_cast<size_t>(sceneNumber);
  // A room opened before any house was picked has no distribution yet.
  if (GameManager::starsGeneratedInArea.size() <= r || GameManager::amountOfStarInEachArea.size() <= r) {
    GameManager::starCount = 0;
    GameManager::amountOfStarInEachArea.clear();
    GameManager::starsGeneratedInArea.clear();
    Distribute();
    GameManager::starInitialized = true;
  }
  // Distribute leaves the lists empty when the object has no GameManager, so the size is tested
  // again before indexing.
  if (GameManager::starsGeneratedInArea.size() <= r) return;
  if (!GameManager::starsGeneratedInArea[r]) {
    Log("Star Generated For House No " + std::to_string(GameManager::houseSelected + 1) + " In " +
        world().activeSceneName());
    PlaceStars();
  } else {
    // This area was drawn before, so the indices still listed for it are shown again and no new
    // ones are drawn. The range test is there because the list is kept in GameManager, apart from
    // this room's stars.
    for (int k : GameManager::IndexOfStarsActiveInArea(sceneNumber))
      if (k >= 0 && k < static_cast<int>(stars.size()) && stars[static_cast<size_t>(k)])
        stars[static_cast<size_t>(k)]->SetActive(true);
  }
}

void AchievementStarScript::Distribute() {
  if (auto* gm = sceneObject().GetComponent<GameManager>())
    gm->AddAmountToStar();
  else
    LogError("AchievementStarScript: no GameManager on '" + sceneObject().Path() + "'");
}

// Draws random star indices until the area's share is used up. The share is a reference into
// GameManager, so it counts down there: with 4 stars, a share of 2 and draws 3, 3, 0, star 3 is
// placed, the repeat is skipped, star 0 is placed, and the share goes 2, 1, 0. Reaching 0 marks
// the area as generated, and OnStarted then reshows instead of drawing.
void AchievementStarScript::PlaceStars() {
  if (sceneNumber < 0 || sceneNumber >= GameManager::numberOfScenes ||
      static_cast<size_t>(sceneNumber) >= GameManager::amountOfStarInEachArea.size())
    return;
  const auto r = static_cast<size_t>(sceneNumber);
  std::vector<int>& placed = GameManager::IndexOfStarsActiveInArea(sceneNumber);
  int& amount = GameManager::amountOfStarInEachArea[r];
  const int count = static_cast<int>(stars.size());
  while (amount >= 1) {
    // A room with fewer stars than its share places what it has.
    if (static_cast<int>(placed.size()) >= count) {
      LogWarning("AchievementStarScript: " + world().activeSceneName() + " has " + std::to_string(count) +
                 " stars, fewer than it is asked to place");
      // The rest of the share is dropped and the area marked as done, or the loop would look
      // forever for a free index. Three stars and a share of 5 place three and drop two.
      amount = 0;
      GameManager::starsGeneratedInArea[r] = true;
      break;
    }
    int k = Random::Range(0, count);
    if (Contains(placed, k)) continue;
    if (stars[static_cast<size_t>(k)]) stars[static_cast<size_t>(k)]->SetActive(true);
    placed.push_back(k);
    amount -= 1;
    if (amount == 0) GameManager::starsGeneratedInArea[r] = true;
  }
}

int AchievementStarScript::ReserveSlot() {
  const int slots = static_cast<int>(starCollection.size());
  // Stars still flying count as if they had landed. With 5 slots, 2 collected and 1 in flight,
  // this star gets slot 3 and the next one slot 4; after that 5 is not below 5 and the answer is
  // -1.
  int next = GameManager::numberOfStarsCollected + starsInFlight_;
  if (stop || GameManager::allCharactersUnlocked || next >= slots) return -1;
  ++starsInFlight_;
  return next;
}

// Moves one star from the in-flight count to the collected count. Their sum stays the same, so
// slots already reserved by other flights remain right. Call it once for each successful
// ReserveSlot, since an unreturned reservation keeps the in-flight count above zero and OnFrame
// from opening the gift.
void AchievementStarScript::FillSlot(int slot) {
  starsInFlight_ = std::max(0, starsInFlight_ - 1);
  if (slot >= 0 && slot < static_cast<int>(starCollection.size()) && starCollection[static_cast<size_t>(slot)])
    starCollection[static_cast<size_t>(slot)]->SetActive(true);
  GameManager::numberOfStarsCollected += 1;
}

void AchievementStarScript::OnFrame() {
  const int slots = static_cast<int>(starCollection.size());
  if (stop || slots == 0 || starsInFlight_ > 0 || GameManager::numberOfStarsCollected < slots) return;
  // Set before anything else so that later frames do not start the sequence again while the gift
  // is growing.
  stop = true;
  DisableInteractiveItems();
  if (blackScreen) blackScreen->SetActive(true);
  SetAnimationPlayer(package, false);
  if (!packageToOpen) return;
  // The gift of an earlier cycle was put away inactive.
  packageToOpen->SetActive(true);
  Ref<SceneObject> gift = packageToOpen;
  // The gift can be pressed only once it has grown to full size. The callback holds a reference to
  // the gift alone and does not need this component.
  MotionTween::Scale(*packageToOpen, 1.0f, GameManager::gameSpeed + 0.5f).OnComplete([gift] {
    SetAnimationPlayer(gift, true);
    SetButton(gift, true);
  });
}

void AchievementStarScript::OpenPackage() {
  SetAnimationPlayer(package, false);
  SetButton(packageToOpen, false);
  if (SoundManager::instance) SoundManager::instance->PlayEffect(rewardSound);
  if (rewardPS) rewardPS->Play();
  if (packageToOpen) {
    packageToOpen->SetActive(false);
    // Back to zero size, so that the gift of the next cycle grows from nothing again.
    packageToOpen->SetLocalScale({0, 0, 0});
  }
  if (!characterButton) return;
  // The index has not been raised yet, so it names the character about to be unlocked: with 2
  // already unlocked, the picture is characters[2].
  const auto i = static_cast<size_t>(GameManager::characterIndex);
  if (auto* image = characterButton->GetComponent<UiImage>(); image && i < characters.size()) {
    image->sprite = characters[i];
    image->SetNativeSize();
  }
  Ref<SceneObject> button = characterButton;
  MotionTween::Scale(*characterButton, 1.0f, GameManager::gameSpeed).OnComplete([button] {
    SetAnimationPlayer(button, true);
    SetButton(button, true);
  });
}

void AchievementStarScript::UnlockCharacter() {
  if (!characterButton) return;
  SetAnimationPlayer(characterButton, false);
  // Turned off at once, so a second press during the shrink cannot unlock another character.
  SetButton(characterButton, false);
  Ref<AchievementStarScript> self(this);
  MotionTween::Scale(*characterButton, 0.0f, GameManager::gameSpeed).OnComplete([self] {
    if (!self) return;
    AchievementStarScript& s = *self;
    if (s.rewardPS) s.rewardPS->Stop();
    // The order from here on matters. The index is raised and stored before ResetValues, which
    // reads it to decide whether another cycle follows. Markers are updated before the unfreeze,
    // which reads them to decide who can be dragged. Navigation is hidden after the unfreeze,
    // which would show it again. Clearing stop comes last, when the bar is already empty.
    GameManager::characterIndex =
        std::min(GameManager::characterIndex + 1, static_cast<int>(s.charactersToUnlock.size()));
    PreferencesStore::Shared().SetInt(PreferenceKeys::CurrentIndex, GameManager::characterIndex);
    s.ResetValues();
    if (s.blackScreen) s.blackScreen->SetActive(false);
    s.ShowUnlockedCharacters();
    s.EnableInteractiveItems();
    HideNavigationAfterCharacterButton(s.world());
    s.stop = false;
  });
}

void AchievementStarScript::ResetValues() {
  for (const auto& slot : starCollection)
    if (slot) slot->SetActive(false);
  GameManager::numberOfStarsCollected = 0;
  GameManager::starCount = 0;
  GameManager::amountOfStarInEachArea.clear();
  // PlaceStars skips indices already listed, so the old ones must go before a new draw.
  for (int room = 0; room < 5; ++room) GameManager::IndexOfStarsActiveInArea(room).clear();
  GameManager::starsGeneratedInArea.clear();

  for (size_t k = 0; k < stars.size(); ++k) {
    SceneObject* star = stars[k].get();
    if (!star) continue;
    star->SetActive(false);
    // Stars may have been moved or reparented during the cycle; each returns to the point with its
    // own index. A star without a point stays where it is.
    if (k < starPoints.size() && starPoints[k]) {
      star->SetPosition(starPoints[k]->position());
      star->SetParent(starPoints[k].get(), true);
    }
    star->SetRotation(Quat{});
    star->SetLocalScale({0, 0, 0});
    if (auto* anim = star->GetComponent<AnimationPlayer>()) anim->SetEnabled(true);
  }
  Distribute();

  // With 4 characters, raising the index from 3 to 4 ends the cycles: no stars are placed and the
  // bar is hidden. Below that, this room gets its new share at once.
  if (GameManager::characterIndex < static_cast<int>(charactersToUnlock.size())) {
    GameManager::starInitialized = true;
    PlaceStars();
  } else {
    GameManager::allCharactersUnlocked = true;
    if (starBar) starBar->SetActive(false);
  }
}

// Switches off everything the player can touch, and the camera control. Each call needs a matching
// EnableInteractiveItems.
void AchievementStarScript::DisableInteractiveItems() {
  // Only the outermost freeze records what was already off; the matching unfreeze restores it.
  if (freezeDepth_++ > 0) return;
  for (const auto& o : tapObject)
    if (o)
      if (auto* s = o->GetComponent<HitShape>()) s->SetEnabled(false);
  for (size_t k = 0; k < dragObject.size(); ++k) {
    auto* item = dragObject[k] ? dragObject[k]->GetComponent<Interactable>() : nullptr;
    if (!item) continue;
    // The index is noted before the flag is overwritten; afterwards an item that was never
    // draggable would look like any other. Buttons, doors and lockers follow the same order.
    if (!item->isAllowToDrag) dragObjectWhichAreFalse.push_back(static_cast<int>(k));
    item->SetEnabled(false);
    item->isAllowToDrag = false;
  }
  // Nothing is recorded for characters, because the unfreeze works out their state afresh from
  // lock marker and drawer.
  for (const auto& o : characterObject)
    if (o)
      if (auto* item = o->GetComponent<Interactable>()) item->isAllowToDrag = false;
  for (size_t k = 0; k < buttons.size(); ++k) {
    if (!buttons[k]) continue;
    if (!buttons[k]->activeSelf()) {
      buttonsWhichAreFalse.push_back(static_cast<int>(k));
      Log(std::to_string(k));
    }
    buttons[k]->SetActive(false);
  }
  for (size_t k = 0; k < doors.size(); ++k) {
    auto* door = doors[k] ? doors[k]->GetComponent<DoorScript>() : nullptr;
    if (!door) continue;
    if (!door->enabled()) {
      doorsObjectWhichAreDisabled.push_back(static_cast<int>(k));
      Log(std::to_string(k));
    }
    door->SetEnabled(false);
  }
  for (size_t k = 0; k < lockers.size(); ++k) {
    auto* locker = lockers[k] ? lockers[k]->GetComponent<LockerObject>() : nullptr;
    if (!locker) continue;
    if (!locker->enabled()) {
      lockersObjectWhichAreDisabled.push_back(static_cast<int>(k));
      Log(std::to_string(k));
    }
    locker->SetEnabled(false);
  }
  if (CameraController::instance) CameraController::instance->SetEnabled(false);
}

void AchievementStarScript::EnableInteractiveItems() {
  // An unfreeze without a freeze is ignored, which keeps the depth from going below zero. With two
  // pop-ups open the depth is 2: closing one leaves 1 and the room frozen, closing the other gives
  // 0 and restores it.
  if (freezeDepth_ == 0) return;
  if (--freezeDepth_ > 0) return;
  for (const auto& o : tapObject)
    if (o)
      if (auto* s = o->GetComponent<HitShape>()) s->SetEnabled(true);
  for (size_t k = 0; k < dragObject.size(); ++k) {
    auto* item = dragObject[k] ? dragObject[k]->GetComponent<Interactable>() : nullptr;
    if (!item || Contains(dragObjectWhichAreFalse, static_cast<int>(k))) continue;
    item->SetEnabled(true);
    item->isAllowToDrag = true;
  }
  // Locked characters stay where they are, in the drawer; and nobody is taken out of a drawer that is not open.
  for (const auto& o : characterObject)
    if (o)
      if (auto* item = o->GetComponent<Interactable>()) item->isAllowToDrag = !IsShownLocked(*o) && !InShutDrawer(*o);
  for (size_t k = 0; k < buttons.size(); ++k)
    if (buttons[k] && !Contains(buttonsWhichAreFalse, static_cast<int>(k))) buttons[k]->SetActive(true);
  for (size_t k = 0; k < doors.size(); ++k)
    if (auto* door = doors[k] ? doors[k]->GetComponent<DoorScript>() : nullptr;
        door && !Contains(doorsObjectWhichAreDisabled, static_cast<int>(k)))
      door->SetEnabled(true);
  for (size_t k = 0; k < lockers.size(); ++k)
    if (auto* locker = lockers[k] ? lockers[k]->GetComponent<LockerObject>() : nullptr;
        locker && !Contains(lockersObjectWhichAreDisabled, static_cast<int>(k)))
      locker->SetEnabled(true);
  // Cleared only after every list has been used. Left-over indices would keep those objects
  // switched off after the next freeze as well.
  dragObjectWhichAreFalse.clear();
  doorsObjectWhichAreDisabled.clear();
  lockersObjectWhichAreDisabled.clear();
  buttonsWhichAreFalse.clear();
  if (CameraController::instance) CameraController::instance->SetEnabled(true);
}

// The unfreeze comes first because it shows the navigation buttons again, which the next step may
// have to hide.
void AchievementStarScript::DisableCollectionPopUp() {
  EnableInteractiveItems();
  HideNavigationAfterCharacterButton(world());
  if (collectionPopUp) collectionPopUp->SetActive(false);
}

void AchievementStarScript::RewardStar() {
  if (!rewardedStar) return;
  // The slot is taken before the star is shown, so a refused reward leaves the star untouched.
  int slot = ReserveSlot();
  if (slot < 0) {
    Log("The star bar takes no more stars");
    return;
  }
  SceneObject& star = *rewardedStar;
  // It comes out of the offer's pop-up, which is on the interface.
  if (EnviromentScript* env = RoomEnvironment(world()); env && env->videoAdPopUp)
    star.SetPosition(InterfaceToWorld(*env->videoAdPopUp));
  star.SetActive(true);
  SetSortingLayer(star, "UI_Layer");
  SceneObject* target = starCollection[static_cast<size_t>(slot)].get();
  // An unset slot object makes the star spin and shrink in place, and the slot is still counted on
  // landing.
  Vec3 to = target ? target->position() : star.position();
  float t = GameManager::gameSpeed;
  MotionTween::Scale(star, 0.5f, t);
  // Two full turns clockwise, lasting as long as the move and the shrink, so all three end
  // together.
  MotionTween::RotateAdd(star, -720, {0, 0, 1}, t);
  Ref<AchievementStarScript> self(this);
  Ref<SceneObject> starRef(&star);
  MotionTween::Move(star, to, t).OnComplete([self, starRef, slot] {
    if (!self || !starRef) return;
    starRef->SetActive(false);
    if (SoundManager::instance) SoundManager::instance->PlayEffect(self->dingSound);
    SetSortingLayer(*starRef, "Default_Layer");
    // One object serves for all rewards, so place, size and rotation are put back for the next
    // one.
    starRef->SetLocalPosition({0, 0, 0});
    starRef->SetLocalScale({1, 1, 1});
    starRef->SetLocalRotation(Quat{});
    self->FillSlot(slot);
  });
}

}  // namespace ph
