#pragma once

#include <string>
#include <vector>

#include "platform/assets/SoundClip.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"

namespace ph {

// The controller every menu and room carries. When its scene starts it decides whether the next loading
// screen shows an interstitial (every second start with the network reachable) and shows or hides the
// banner; in the main menu it also initialises the ads and, until the privacy pop-up has been acknowledged,
// shows it a second after the start with the game paused and every sound but the music and the sound
// manager muted. `playSound` is the press of the scene's listed buttons: a sound, a particle burst, a cheer.
class GoToSceneScript : public Behaviour {
  PH_COMPONENT_TYPE(GoToSceneScript)
 public:
  Ref<SceneObject> personalizeObjectPopUp;
  std::vector<Ref<SceneObject>> UIButtons;
  std::vector<Ref<SceneObject>> UIImage;
  bool showBannerAd = false;
  std::vector<SoundClipRef> audioClipList;
  std::vector<SoundClipRef> cheerUpSounds;
  std::vector<Ref<ParticleEffect>> effectPS;
  Ref<SceneObject> exitPopUp;
  std::string privacyPolicyLink;
  Ref<SceneObject> websiteButton;
  std::vector<Ref<SoundPlayer>> audios;
  std::vector<int> buttonsWhichAreFalse;

  void playSound(int buttonIndex);
  void PrivacyPolicyPopUpButtonPressed();
  void PrivacyPolicyButtonPressed();
  void LearnButtonPressed();

  void OnStarted() override;

 private:
  TimedTask StopAnimations();
  TimedTask playCheerSound();
  void HideButtons();
  void RestoreButtons();
  void SetEffectVolumes(float volume);
};

}  // namespace ph
