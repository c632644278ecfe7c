/*
 * Sets up a scene's ads and, in the main menu, the privacy pop-up, then answers presses of the
 * listed buttons. The ad turn is kept in GameManager, so it passes from scene to scene.
 * HideButtons notes which buttons were already off and RestoreButtons leaves those off, so a hide
 * must come before its restore. The pop-up's handler undoes what StopAnimations set: pause, muting
 * and hidden objects.
 */
#include "flow/GoToSceneScript.h"

#include <algorithm>

#include "ads/MobAdsNetwork.h"
#include "core/SoundManager.h"
#include "flow/SceneFlow.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/system/Application.h"
#include "platform/ui/Ui.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"

namespace ph {

PH_DEFINE_COMPONENT(GoToSceneScript, Behaviour, personalizeObjectPopUp, UIButtons, UIImage, showBannerAd, audioClipList,
                    cheerUpSounds, effectPS, exitPopUp, privacyPolicyLink, websiteButton, audios, buttonsWhichAreFalse)
PH_DEFINE_METHODS(GoToSceneScript, PH_METHOD(GoToSceneScript, playSound),
                  PH_METHOD(GoToSceneScript, PrivacyPolicyPopUpButtonPressed),
                  PH_METHOD(GoToSceneScript, PrivacyPolicyButtonPressed),
                  PH_METHOD(GoToSceneScript, LearnButtonPressed))

namespace {
// The result points into the list, so it holds only while the list is unchanged; an empty list
// gives null. The size is passed as the upper bound, which Range has to exclude for the index to
// stay inside.
template <class T>
const T* Pick(const std::vector<T>& list) {
  return list.empty() ? nullptr : &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

// A button as the press leaves the others: at rest and not pressable.
void Settle(SceneObject& button) {
  button.SetLocalScale({1, 1, 1});
  button.SetLocalRotation(Quat{});
  // The animation is switched off along with the reset, so that it does not go on changing the
  // scale and rotation just set.
  if (auto* animation = button.GetComponent<AnimationPlayer>()) animation->SetEnabled(false);
  if (auto* control = button.GetComponent<UiButton>()) control->interactable = false;
}
}  // namespace

void GoToSceneScript::OnStarted() {
  bool reachable = Application::networkReachable();
  if (world().activeSceneName() == kMainMenuSceneName) {
    // The consent is the player's to give (the consent panel); the menu only starts the ads.
    if (reachable && MobAdsNetwork::instance) {
      MobAdsNetwork::instance->InitializeAds();
      GameManager::mobAdsInitialized = true;
    }
    // The buttons are hidden in both cases: they stay hidden until the pop-up is answered, or
    // return at once when it is not due.
    HideButtons();
    if (PreferencesStore::Shared().GetInt(PreferenceKeys::Consent) == 0 && GameManager::showPopUp)
      StartTask(StopAnimations());
    else
      RestoreButtons();
  }
  // With the network reachable and a count of 0, this start sets showAds and makes the count 1;
  // the next clears showAds and returns the count to 0. Without the network showAds is false and
  // the count stays, so the turn is not used up.
  if (GameManager::loadingCount == 0) {
    GameManager::showAds = reachable;
    if (reachable) GameManager::loadingCount = 1;
  } else {
    GameManager::showAds = false;
    if (reachable) GameManager::loadingCount = 0;
  }
  // Comes after the menu branch because that branch may have set mobAdsInitialized in this same
  // call.
  if (GameManager::mobAdsInitialized && MobAdsNetwork::instance) {
    if (showBannerAd) {
      Log("show banner from go to");
      MobAdsNetwork::instance->showBanner();
    } else {
      Log("hide banner from go to");
      MobAdsNetwork::instance->HideBanner();
    }
  }
}

void GoToSceneScript::HideButtons() {
  for (size_t i = 0; i < UIButtons.size(); ++i) {
    SceneObject* b = UIButtons[i].get();
    if (!b) continue;
    // Records the index, not the object, so UIButtons must keep its order between hiding and
    // restoring.
    if (!b->activeSelf()) buttonsWhichAreFalse.push_back(static_cast<int>(i));
    b->SetActive(false);
  }
}

void GoToSceneScript::RestoreButtons() {
  for (size_t i = 0; i < UIButtons.size(); ++i) {
    bool wasOff = std::find(buttonsWhichAreFalse.begin(), buttonsWhichAreFalse.end(), static_cast<int>(i)) !=
                  buttonsWhichAreFalse.end();
    if (UIButtons[i] && !wasOff) UIButtons[i]->SetActive(true);
  }
}

// Rebuilds audios from the players found now, including the two exempt ones. The exemption goes by
// object name, so renaming "BGMusic" or "SoundManager" would let this change their volume.
void GoToSceneScript::SetEffectVolumes(float volume) {
  audios.clear();
  for (SoundPlayer* p : world().FindObjectsOfType<SoundPlayer>()) {
    audios.push_back(p);
    const std::string& name = p->sceneObject().name;
    if (name != "BGMusic" && name != "SoundManager") p->SetVolume(volume);
  }
}

TimedTask GoToSceneScript::StopAnimations() {
  co_await WaitSeconds(1);
  SetEffectVolumes(0);
  if (personalizeObjectPopUp) personalizeObjectPopUp->SetActive(true);
  if (websiteButton) websiteButton->SetActive(false);
  if (exitPopUp) exitPopUp->SetActive(false);
  // The pause comes last, after the one-second wait and the pop-up's activation;
  // PrivacyPolicyPopUpButtonPressed sets the scale back to 1.
  world().time.timeScale = 0;
}

void GoToSceneScript::PrivacyPolicyPopUpButtonPressed() {
  if (personalizeObjectPopUp) personalizeObjectPopUp->SetActive(false);
  if (websiteButton) websiteButton->SetActive(true);
  RestoreButtons();
  if (exitPopUp) exitPopUp->SetActive(true);
  // The stored 1 makes later menu starts take the RestoreButtons path instead of showing the
  // pop-up.
  PreferencesStore::Shared().SetInt(PreferenceKeys::Consent, 1);
  world().time.timeScale = 1;
  SetEffectVolumes(0.5f);
}

// Reopens the same pop-up on request, without the pause or the muting of StopAnimations. The
// buttons hidden here come back through PrivacyPolicyPopUpButtonPressed.
void GoToSceneScript::PrivacyPolicyButtonPressed() {
  HideButtons();
  if (personalizeObjectPopUp) personalizeObjectPopUp->SetActive(true);
  if (exitPopUp) exitPopUp->SetActive(false);
}

void GoToSceneScript::LearnButtonPressed() { Application::OpenLink(privacyPolicyLink); }

void GoToSceneScript::playSound(int buttonIndex) {
  SoundManager* sounds = SoundManager::instance.get();
  if (const SoundClipRef* clip = Pick(audioClipList); clip && sounds) sounds->PlayEffect(*clip);
  // The burst goes where the button is; an index past the lists has no place, so no burst.
  const auto& places = UIImage.empty() ? UIButtons : UIImage;
  bool inPlaces = buttonIndex >= 0 && buttonIndex < static_cast<int>(places.size());
  if (const Ref<ParticleEffect>* effect = Pick(effectPS); effect && *effect && inPlaces) {
    if (SceneObject* at = places[static_cast<size_t>(buttonIndex)].get()) {
      (*effect)->sceneObject().SetPosition(at->position());
      (*effect)->Play();
    }
  }
  // The pressed button is looked up in UIButtons even when the burst used UIImage: with 3 images
  // and 5 buttons, index 4 has no burst but its tag still counts. An index outside UIButtons gives
  // an empty tag, which settles nothing and still gets a cheer.
  SceneObject* pressed = buttonIndex >= 0 && buttonIndex < static_cast<int>(UIButtons.size())
                             ? UIButtons[static_cast<size_t>(buttonIndex)].get()
                             : nullptr;
  std::string tag = pressed ? pressed->tag : "";
  // A main menu press leaves the object named "PlayButton" as it is; a selection press settles
  // every listed button, the pressed one included.
  if (tag == "Main Menu Button") {
    for (const auto& b : UIButtons)
      if (b && b->name != "PlayButton") Settle(*b);
  } else if (tag == "Selection Button") {
    for (const auto& b : UIButtons)
      if (b) Settle(*b);
  }
  if (tag != "Ignore") StartTask(playCheerSound());
  GameManager::soapPut = false;
  if (sounds) sounds->StopLoop();
  if (SceneObject* music = world().Find("BGMusic"))
    if (auto* player = music->GetComponent<SoundPlayer>()) player->SetVolume(GameManager::bgMusicVolume);
}

TimedTask GoToSceneScript::playCheerSound() {
  co_await WaitSeconds(0.5);
  if (const SoundClipRef* cheer = Pick(cheerUpSounds))
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayEffect(*cheer);
}

}  // namespace ph
