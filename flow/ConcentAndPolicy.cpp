/*
 * Holds back ad initialisation until a consent answer is stored. At start the stored key decides
 * between showing the panel and initialising at once; both answer buttons end in Answer, which
 * does the rest.
 */
#include "flow/ConcentAndPolicy.h"

#include "ads/MobAdsNetwork.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "progress/PreferenceKeys.h"

namespace ph {

PH_DEFINE_COMPONENT(ConcentAndPolicy, Behaviour, consentPanel, privacyPanel)
PH_DEFINE_METHODS(ConcentAndPolicy, PH_METHOD(ConcentAndPolicy, Accept), PH_METHOD(ConcentAndPolicy, Decline),
                  PH_METHOD(ConcentAndPolicy, ShowPrivacy), PH_METHOD(ConcentAndPolicy, PrivacyOkay))

void ConcentAndPolicy::OnStarted() {
  // The key's presence is tested, not its value: a stored 0 is also an answer, so a player who
  // declined is not asked again.
  if (!PreferencesStore::Shared().HasKey(PreferenceKeys::ConsentSet)) {
    if (consentPanel) consentPanel->SetActive(true);
    return;
  }
  if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
  if (consentPanel) consentPanel->SetActive(false);
}

void ConcentAndPolicy::Answer(int consent) {
  // Stored before InitializeAds, so the choice is already in the preferences when the ads start.
  PreferencesStore::Shared().SetInt(PreferenceKeys::ConsentSet, consent);
  if (consentPanel) consentPanel->SetActive(false);
  if (MobAdsNetwork::instance) MobAdsNetwork::instance->InitializeAds();
}

void ConcentAndPolicy::Accept() { Answer(1); }
void ConcentAndPolicy::Decline() { Answer(0); }

void ConcentAndPolicy::ShowPrivacy() {
  if (privacyPanel) privacyPanel->SetActive(true);
}

void ConcentAndPolicy::PrivacyOkay() {
  if (privacyPanel) privacyPanel->SetActive(false);
}

}  // namespace ph
