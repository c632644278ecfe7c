/*
 * Decides when to offer the rating pop-up, fades the layer behind it and undoes the pause when it
 * is answered or its scene goes. The counter is static and so survives scene changes, while the
 * rating itself is kept in the preferences.
 */
#include "flow/RateUsScript.h"

#include "ads/StorePage.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"
#include "platform/system/Application.h"
#include "platform/tween/MotionTween.h"
#include "platform/ui/Ui.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"

namespace ph {

PH_DEFINE_COMPONENT(RateUsScript, Behaviour, blackTexture, rateUsPopUp, isCounterBased, rateUsLink,
                    afterHowMuchIteration)
PH_DEFINE_METHODS(RateUsScript, PH_METHOD(RateUsScript, ShowRateUsPopUp), PH_METHOD(RateUsScript, rateUsButton),
                  PH_METHOD(RateUsScript, WillRateUsLaterButton), PH_METHOD(RateUsScript, HideRateUs))
PH_RUN_STATIC(Ref<RateUsScript>, RateUsScript::instance);
PH_RUN_STATIC(int, RateUsScript::iterationCounter, 0);

void RateUsScript::OnCreated() { instance = this; }

void RateUsScript::OnStarted() {
  if (!isCounterBased) return;
  // After "later" with a value of 4, the next four starts count down to 0 and the fifth offers the
  // pop-up. If ShowRateUsPopUp then declines, the counter stays 0 and the next start tries again.
  if (iterationCounter == 0)
    ShowRateUsPopUp();
  else
    --iterationCounter;
}

void RateUsScript::OnDestroyed() {
  if (!showing_) return;
  GameManager::rateUsActive = false;
  world().time.timeScale = 1;
}

void RateUsScript::TweenDim(float alpha, std::function<void()> done) {
  // Without a layer the callback runs at once, so the pop-up still appears and pauses the game.
  if (!blackTexture) {
    if (done) done();
    return;
  }
  // The layer keeps its own colour (a picture's tint or a plain dark one); only how much it covers changes.
  Ref<UiImage> image = blackTexture;
  Color from = image->color, to{from.r, from.g, from.b, alpha};
  MotionTween::Custom(image->sceneObject(), 0.5f, [image, from, to](float t) {
    if (image) image->color = Color::Lerp(from, to, t);
  }).OnComplete([done] {
    if (done) done();
  });
}

void RateUsScript::ShowRateUsPopUp() {
  if (PreferencesStore::Shared().GetInt(PreferenceKeys::IsWeRated) != 0 || !Application::networkReachable()) return;
  if (blackTexture) {
    blackTexture->sceneObject().SetActive(true);
    blackTexture->catchesTouches = true;
  }
  GameManager::rateUsActive = true;
  // Set before the fade, so a scene destroyed before the pop-up appears still clears rateUsActive.
  showing_ = true;
  TweenDim(0.5f, [this] {
    if (rateUsPopUp) rateUsPopUp->SetActive(true);
    world().time.timeScale = 0;
  });
}

void RateUsScript::rateUsButton() {
  // HideRateUs does not touch the time scale, so both answer buttons set it back themselves.
  world().time.timeScale = 1;
  PreferencesStore::Shared().SetInt(PreferenceKeys::IsWeRated, 1);
  OpenStorePage(rateUsLink);
  HideRateUs();
}

void RateUsScript::WillRateUsLaterButton() {
  world().time.timeScale = 1;
  iterationCounter = afterHowMuchIteration;
  HideRateUs();
}

void RateUsScript::HideRateUs() {
  // The layer object stays active and only fades to zero, so it must stop catching touches or it
  // would still block what lies beneath.
  if (blackTexture) blackTexture->catchesTouches = false;
  TweenDim(0, nullptr);
  if (rateUsPopUp) rateUsPopUp->SetActive(false);
  GameManager::rateUsActive = false;
  showing_ = false;
}

}  // namespace ph
