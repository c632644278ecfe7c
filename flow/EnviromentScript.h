#pragma once

#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace ph {

class AchievementStarScript;

// Sits on the main camera of every room and of the house selection. In a room it dresses the scene for
// GameManager::houseSelected (background, the kitchen's cabinets and their doors, the bedroom's bathroom door,
// the navigation buttons' looks), plays the door-closing sound when the room was entered through a door,
// keeps the room frozen until the first frame without the rate pop-up, and lets the video button wander in its
// box. It runs the three rewarded offers: a star in any room, the bedroom's bathroom door of each house
// ("BathroomOfHouse1", "BathroomOfHouse2") and the second house in the selection ("HouseUnlocked"); each goes
// button -> question -> yes -> ad -> success or not-available pop-up, or the no-internet pop-up offline.
//
// Lists per house are read only where they have an entry for the house. The star is not offered while the bar
// is full, once every character is unlocked, or in a scene without a star controller. Ad answers that come
// after the scene has gone reach nobody.
class EnviromentScript : public Behaviour {
  PH_COMPONENT_TYPE(EnviromentScript)
 public:
  Ref<SceneObject> roomBG;
  std::vector<SpriteRef> roomBGSprite;
  std::vector<Ref<SceneObject>> upperObject;
  std::vector<Ref<SceneObject>> lowerObject;
  std::vector<Ref<SceneObject>> upperDoorsClosed;
  std::vector<Ref<SceneObject>> upperDoorsOpened;
  std::vector<Ref<SceneObject>> lowerDoorsClosed;
  std::vector<Ref<SceneObject>> lowerDoorsOpened;
  std::vector<SpriteRef> upperDoorsClosed1;
  std::vector<SpriteRef> upperDoorsOpened1;
  std::vector<SpriteRef> lowerDoorsClosed1;
  std::vector<SpriteRef> lowerDoorsOpened1;
  std::vector<SpriteRef> upperDoorsClosed2;
  std::vector<SpriteRef> upperDoorsOpened2;
  std::vector<SpriteRef> lowerDoorsClosed2;
  std::vector<SpriteRef> lowerDoorsOpened2;
  Ref<SceneObject> bathroomDoor;
  std::vector<SpriteRef> bathroomDoorSprite;
  std::vector<Ref<SceneObject>> naviButton;
  Ref<SceneObject> videoAdButton;
  Ref<SceneObject> selectionVideoAdButton;
  Ref<SceneObject> selectionButton;
  Ref<SceneObject> bathroomVideoAdButton1;
  Ref<SceneObject> bathroomVideoAdButton2;
  Ref<SceneObject> bathroomDoorToOpen;
  Ref<SceneObject> videoAdPopUp;
  Ref<SceneObject> NoInternetPopUp;
  Ref<SceneObject> RewardedVideoNotAvailablePopUp;
  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;
  float speed = 1;
  Vec3 newPosition;
  Vec3 currentPosition;
  SoundClipRef doorCloseSound;
  bool stop = false;
  bool characterButtonPressed = false;
  bool doOnce = false;
  bool onTapBathroomButton = false;
  int consoliIndex = 0;
  float showObjectDelay = 0;
  // Shown when a watched ad has given its reward; its OK closes it.
  Ref<SceneObject> RewardSuccessPopUp;

  void VideoAdButtonPressed();
  void BathroomVideoButtonPressed();
  void YesButtonPressed();
  void DonotShowRewardedAd();
  void OKButtonPressed();
  void OKBtn();
  void SuccessOKButtonPressed();
  void DisableAndEnableUIBUtton();
  void ShowRewardedAd();
  void RewardSuccessfull();
  void RewardFailed();
  void GetNewPosition();

  void OnStarted() override;
  void OnFrame() override;

 private:
  bool InSelection() const;
  void DressRoom();
  void DressKitchen();
  void LockBathroom();
  Ref<SceneObject> CurrentBathroomVideoButton() const;
  void SetDoorScriptEnabled(bool enabled);
  void GiveOfferBack();
  void ShowPopUp(const Ref<SceneObject>& popUp, bool show);
  // The star offer can be made: a star controller with room on its bar and characters left to unlock.
  bool StarOfferOpen() const;
  AchievementStarScript* StarController() const;
  void RewardStar();
  void DisableInteractiveItems();
  void EnableInteractiveItems();

  bool waitingForAd_ = false;    // yes was pressed; the ad's answer is due
  bool starOfferTaken_ = false;  // the room's star was given in this visit
};

}  // namespace ph
