/*
 * Prepares a scene for the chosen house and runs the rewarded-ad offers in it. OnStarted dresses a
 * room and disables its interactive items; OnFrame enables them again and moves the video button.
 * The offers share one question pop-up and one ad path, so onTapBathroomButton and the scene name
 * tell the answer handlers which offer is being settled. Pressing an offer hides its button, and
 * each way out leads either to RewardSuccessfull or, by way of a closing button, to GiveOfferBack.
 * Star counting and item locking are passed on to the star controller.
 */
#include "flow/EnviromentScript.h"

#include "ads/MobAdsNetwork.h"
#include "core/SoundManager.h"
#include "flow/DoorScript.h"
#include "flow/HouseLook.h"
#include "flow/SceneFlow.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/system/Application.h"
#include "platform/ui/Ui.h"
#include "progress/AchievementStarScript.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"

namespace ph {

PH_DEFINE_COMPONENT(EnviromentScript, Behaviour, roomBG, roomBGSprite, upperObject, lowerObject, upperDoorsClosed,
                    upperDoorsOpened, lowerDoorsClosed, lowerDoorsOpened, upperDoorsClosed1, upperDoorsOpened1,
                    lowerDoorsClosed1, lowerDoorsOpened1, upperDoorsClosed2, upperDoorsOpened2, lowerDoorsClosed2,
                    lowerDoorsOpened2, bathroomDoor, bathroomDoorSprite, naviButton, videoAdButton,
                    selectionVideoAdButton, selectionButton, bathroomVideoAdButton1, bathroomVideoAdButton2,
                    bathroomDoorToOpen, videoAdPopUp, NoInternetPopUp, RewardedVideoNotAvailablePopUp, minX, maxX, minY,
                    maxY, speed, newPosition, currentPosition, doorCloseSound, stop, characterButtonPressed, doOnce,
                    onTapBathroomButton, consoliIndex, showObjectDelay, RewardSuccessPopUp)
PH_DEFINE_METHODS(EnviromentScript, PH_METHOD(EnviromentScript, VideoAdButtonPressed),
                  PH_METHOD(EnviromentScript, BathroomVideoButtonPressed),
                  PH_METHOD(EnviromentScript, YesButtonPressed), PH_METHOD(EnviromentScript, DonotShowRewardedAd),
                  PH_METHOD(EnviromentScript, OKButtonPressed), PH_METHOD(EnviromentScript, OKBtn),
                  PH_METHOD(EnviromentScript, SuccessOKButtonPressed),
                  PH_METHOD(EnviromentScript, DisableAndEnableUIBUtton))

namespace {
constexpr const char* kBedroomScene = "3. Bedroom Scene";
constexpr const char* kKitchenScene = "5. Kitchen Scene";
constexpr const char* kLawnScene = "7. Lawn Scene";

// The entry of a per-house list for the house being played, or null when the list has none.
template <class T>
const T* ForHouse(const std::vector<T>& list) {
  int house = GameManager::houseSelected;
  // With two entries, houses 0 and 1 get theirs and house 2 gets null, which callers take as
  // "leave the scene as it is".
  if (house < 0 || house >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(house)];
}

void SetActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

void SetSprite(const Ref<SceneObject>& o, const SpriteRef* sprite) {
  // A missing object, a missing list entry and an empty sprite reference all keep the sprite
  // already shown.
  if (!o || !sprite || !*sprite) return;
  if (SpriteView* view = o->GetComponent<SpriteView>()) view->sprite = *sprite;
}

// Door i takes look i; a list of looks shorter than the list of doors leaves the rest as they are.
void SetLooks(const std::vector<Ref<SceneObject>>& doors, const std::vector<SpriteRef>& looks) {
  for (size_t i = 0; i < doors.size() && i < looks.size(); ++i) SetSprite(doors[i], &looks[i]);
}
}  // namespace

bool EnviromentScript::InSelection() const { return world().activeSceneName() == kSelectionSceneName; }

void EnviromentScript::OnStarted() {
  if (!InSelection()) {
    // Arms the one-time release in OnFrame, the counterpart of DisableInteractiveItems below.
    doOnce = false;
    stop = false;
    characterButtonPressed = false;
    if (GameManager::kitchenDoorOpened) {
      // Cleared as it is used, so the sound belongs to this one entry and is not repeated in a
      // later room.
      GameManager::kitchenDoorOpened = false;
      if (SoundManager::instance && doorCloseSound) SoundManager::instance->PlayEffect(doorCloseSound);
    }
    DressRoom();
    // The wandering starts from where the scene placed the button, so it does not jump on the
    // first frame.
    if (videoAdButton) currentPosition = {videoAdButton->position().x, videoAdButton->position().y, 0};
    GetNewPosition();
    DisableInteractiveItems();
  } else {
    // These two values switch off both halves of OnFrame, which has no room work to do in the
    // selection.
    doOnce = true;
    stop = true;
    if (PreferencesStore::Shared().GetInt(PreferenceKeys::HouseUnlocked) == 0) {
      SetActive(selectionVideoAdButton, true);
      if (selectionButton)
        if (auto* button = selectionButton->GetComponent<UiButton>()) button->interactable = false;
    } else {
      SetActive(selectionVideoAdButton, false);
    }
  }
  onTapBathroomButton = false;
}

void EnviromentScript::DressRoom() {
  const std::string scene = world().activeSceneName();
  // The lawn keeps the background it was built with, whichever house is chosen.
  if (scene != kLawnScene && roomBG) SetSprite(roomBG, ForHouse(roomBGSprite));
  if (scene == kKitchenScene) DressKitchen();
  if (scene == kBedroomScene) {
    SetSprite(bathroomDoor, ForHouse(bathroomDoorSprite));
    LockBathroom();
  }
  for (HouseLook* look : world().FindObjectsOfType<HouseLook>(true)) look->Apply();
  for (const auto& button : naviButton) {
    if (!button) continue;
    button->SetActive(true);
    int house = GameManager::houseSelected;
    // Child 0 is the look for house 0, child 1 for house 1, and so on. Only the matching child is
    // switched on; the others are not hidden here.
    if (house >= 0 && house < button->childCount()) button->GetChild(house)->SetActive(true);
  }
}

void EnviromentScript::DressKitchen() {
  if (const auto* upper = ForHouse(upperObject)) SetActive(*upper, true);
  if (const auto* lower = ForHouse(lowerObject)) SetActive(*lower, true);
  // House 0 takes the lists ending in 1 and house 1 those ending in 2; any other house keeps the
  // door looks set in the scene.
  if (GameManager::houseSelected == 0) {
    SetLooks(upperDoorsClosed, upperDoorsClosed1);
    SetLooks(upperDoorsOpened, upperDoorsOpened1);
    SetLooks(lowerDoorsClosed, lowerDoorsClosed1);
    SetLooks(lowerDoorsOpened, lowerDoorsOpened1);
  } else if (GameManager::houseSelected == 1) {
    SetLooks(upperDoorsClosed, upperDoorsClosed2);
    SetLooks(upperDoorsOpened, upperDoorsOpened2);
    SetLooks(lowerDoorsClosed, lowerDoorsClosed2);
    SetLooks(lowerDoorsOpened, lowerDoorsOpened2);
  }
}

Ref<SceneObject> EnviromentScript::CurrentBathroomVideoButton() const {
  if (GameManager::houseSelected == 0) return bathroomVideoAdButton1;
  if (GameManager::houseSelected == 1) return bathroomVideoAdButton2;
  return {};
}

void EnviromentScript::LockBathroom() {
  const char* key = GameManager::houseSelected == 0   ? PreferenceKeys::BathroomOfHouse1
                    : GameManager::houseSelected == 1 ? PreferenceKeys::BathroomOfHouse2
                                                      : nullptr;
  // A house without a bathroom key leaves both the video button and the door untouched.
  if (!key) return;
  bool locked = PreferencesStore::Shared().GetInt(key) == 0;
  // Button and door are set as opposites: while the stored value is 0 the offer shows and the door
  // ignores taps, and after the reward it is the other way round.
  SetActive(CurrentBathroomVideoButton(), locked);
  SetDoorScriptEnabled(!locked);
}

void EnviromentScript::SetDoorScriptEnabled(bool enabled) {
  if (!bathroomDoorToOpen) return;
  if (auto* door = bathroomDoorToOpen->GetComponent<DoorScript>()) door->SetEnabled(enabled);
}

// Picks a random target inside the box; its z is 0, as is that of currentPosition, so movement is
// measured in x and y only.
void EnviromentScript::GetNewPosition() { newPosition = {Random::Range(minX, maxX), Random::Range(minY, maxY), 0}; }

void EnviromentScript::OnFrame() {
  if (!stop && videoAdButton) {
    if (!StarOfferOpen()) {
      // Nothing to give: the button goes and stays put.
      videoAdButton->SetActive(false);
    } else {
      // The step is scaled by frame time, so the pace does not depend on the frame rate: at speed
      // 1, a frame of 0.02 s moves the button by at most 0.02 units.
      Vec3 to = Vec3::MoveTowards(currentPosition, newPosition, speed * world().time.deltaTime);
      // The button keeps its own z; writing the target's 0 would change its depth in the scene.
      videoAdButton->SetPosition({to.x, to.y, videoAdButton->position().z});
      currentPosition = to;
      if (Vec3::Approximately(currentPosition, newPosition)) GetNewPosition();
    }
  }
  // Waits while the rate pop-up is up, then releases the items once; doOnce keeps later frames
  // from undoing a lock made by an offer.
  if (!doOnce && !GameManager::rateUsActive) {
    EnableInteractiveItems();
    doOnce = true;
  }
}

// Offers ---------------------------------------------------------------------------------------------------------

void EnviromentScript::ShowPopUp(const Ref<SceneObject>& popUp, bool show) { SetActive(popUp, show); }

void EnviromentScript::VideoAdButtonPressed() {
  if (!InSelection()) {
    if (!StarOfferOpen()) return;
    // Halts the wandering and the offer check in OnFrame until the offer is settled.
    stop = true;
    DisableInteractiveItems();
    SetActive(videoAdButton, false);
  } else {
    SetActive(selectionVideoAdButton, false);
  }
  ShowPopUp(videoAdPopUp, true);
}

void EnviromentScript::BathroomVideoButtonPressed() {
  SetActive(CurrentBathroomVideoButton(), false);
  DisableInteractiveItems();
  // Marks the shared question as the bathroom's. It has to stay set until the offer is settled,
  // because the reward and the return of the offer both branch on it.
  onTapBathroomButton = true;
  ShowPopUp(videoAdPopUp, true);
}

void EnviromentScript::YesButtonPressed() { ShowRewardedAd(); }

void EnviromentScript::ShowRewardedAd() {
  if (waitingForAd_) return;  // one ad per question
  if (!Application::networkReachable()) {
    ShowPopUp(videoAdPopUp, false);
    // The question is closed but the offer is not yet given back; OKButtonPressed does that when
    // this pop-up is dismissed.
    ShowPopUp(NoInternetPopUp, true);
    return;
  }
  Log("Rewarded Video Shown");
  if (!MobAdsNetwork::instance) {
    RewardFailed();
    return;
  }
  // Set before the call, so an answer arriving during the call itself can clear it. Set
  // afterwards, it would stay true and block every later ad in this scene.
  waitingForAd_ = true;
  MobAdsNetwork::instance->ShowRewardedAd([this] { RewardSuccessfull(); }, [this] { RewardFailed(); }, this);
}

void EnviromentScript::RewardSuccessfull() {
  waitingForAd_ = false;
  ShowPopUp(videoAdPopUp, false);
  if (!InSelection()) {
    if (onTapBathroomButton) {
      EnableInteractiveItems();
      SetDoorScriptEnabled(true);
      // Storing 1 under the house's key makes LockBathroom leave the door open on later visits;
      // the call above opens it for this one.
      if (GameManager::houseSelected == 0) PreferencesStore::Shared().SetInt(PreferenceKeys::BathroomOfHouse1, 1);
      if (GameManager::houseSelected == 1) PreferencesStore::Shared().SetInt(PreferenceKeys::BathroomOfHouse2, 1);
      onTapBathroomButton = false;
    } else {
      RewardStar();
      // Closes StarOfferOpen for the rest of the visit, so when stop is released below, OnFrame
      // keeps the button hidden.
      starOfferTaken_ = true;
      EnableInteractiveItems();
      SetActive(videoAdButton, false);
      stop = false;
    }
  } else {
    SetActive(selectionVideoAdButton, false);
    if (selectionButton) {
      if (auto* button = selectionButton->GetComponent<UiButton>()) button->interactable = true;
      if (auto* animation = selectionButton->GetComponent<AnimationPlayer>()) animation->SetEnabled(true);
    }
    // On later starts OnStarted finds a non-zero value and hides the offer.
    PreferencesStore::Shared().SetInt(PreferenceKeys::HouseUnlocked, 1);
  }
  ShowPopUp(RewardSuccessPopUp, true);
}

void EnviromentScript::RewardFailed() {
  waitingForAd_ = false;
  ShowPopUp(videoAdPopUp, false);
  // The offer returns only when OKBtn closes this pop-up, so the button does not reappear beneath
  // it.
  ShowPopUp(RewardedVideoNotAvailablePopUp, true);
}

// Undoes what pressing the offer's button did. The selection is tested first because its press
// neither locked items nor stopped the wandering, so only its button has to come back.
void EnviromentScript::GiveOfferBack() {
  if (InSelection()) {
    SetActive(selectionVideoAdButton, true);
  } else if (onTapBathroomButton) {
    EnableInteractiveItems();
    SetActive(CurrentBathroomVideoButton(), true);
    onTapBathroomButton = false;
  } else {
    stop = false;
    EnableInteractiveItems();
    // If the star offer has closed in the meantime, the next OnFrame hides the button again.
    SetActive(videoAdButton, true);
  }
}

void EnviromentScript::OKBtn() {
  ShowPopUp(RewardedVideoNotAvailablePopUp, false);
  GiveOfferBack();
}

void EnviromentScript::OKButtonPressed() {
  ShowPopUp(NoInternetPopUp, false);
  GiveOfferBack();
}

void EnviromentScript::DonotShowRewardedAd() {
  if (waitingForAd_) return;  // the ad is on its way: its answer closes the question
  ShowPopUp(videoAdPopUp, false);
  GiveOfferBack();
}

void EnviromentScript::SuccessOKButtonPressed() { ShowPopUp(RewardSuccessPopUp, false); }

void EnviromentScript::DisableAndEnableUIBUtton() {
  // The flag holds the state to apply now and is flipped afterwards: starting from false, the
  // first press hides the buttons and the second shows them.
  for (const auto& button : naviButton) SetActive(button, characterButtonPressed);
  characterButtonPressed = !characterButtonPressed;
}

// Star controller ------------------------------------------------------------------------------------------------

AchievementStarScript* EnviromentScript::StarController() const { return AchievementStarScript::OnMainCamera(world()); }

bool EnviromentScript::StarOfferOpen() const {
  if (starOfferTaken_ || GameManager::allCharactersUnlocked) return false;
  AchievementStarScript* stars = StarController();
  // With five entries in starCollection, four collected stars leave the offer open and five close
  // it. A missing controller, or one whose stop is set, also closes it.
  return stars && !stars->stop && GameManager::numberOfStarsCollected < static_cast<int>(stars->starCollection.size());
}

void EnviromentScript::RewardStar() {
  if (AchievementStarScript* stars = StarController()) stars->RewardStar();
}

// Like the other two calls passed to the star controller, this does nothing in a scene that has
// none.
void EnviromentScript::DisableInteractiveItems() {
  if (AchievementStarScript* stars = StarController()) stars->DisableInteractiveItems();
}

void EnviromentScript::EnableInteractiveItems() {
  if (AchievementStarScript* stars = StarController()) stars->EnableInteractiveItems();
}

}  // namespace ph
