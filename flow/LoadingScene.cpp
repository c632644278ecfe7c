/*
 * Stores a target scene number, shows a timed progress bar, then loads the target. The timer alone
 * drives the bar; it does not measure loading work. OnStarted resets the bar, OnFrame advances it,
 * and the first frame that finds it full shows a due interstitial, covers the screen and changes
 * scene.
 */
#include "flow/LoadingScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/MobAdsNetwork.h"
#include "flow/SceneFlow.h"
#include "platform/core/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(LoadingScene, Behaviour, LoadingBar, LoadingTime, barFilled, percentageText, numText, adsText,
                    interstitialLoaded, resultant)
PH_RUN_STATIC(int, LoadingScene::SceneNumber, 0);

void LoadingScene::LoadScene(int sceneNumber) {
  World* world = World::current();
  if (!world) return;
  // The number is static so that it outlives the calling scene, and is written before the load is
  // requested. With no current world it keeps its old value.
  SceneNumber = sceneNumber;
  world->LoadSceneAsync(kLoadingSceneName);
}

void LoadingScene::SetFill(float f) {
  fill_ = f;
  if (LoadingBar) LoadingBar->fillAmount = f;
}

void LoadingScene::OnStarted() {
  SetFill(0);
  barFilled = false;
  LoadingTime = 0.3f;
  if (GameManager::mobAdsInitialized && MobAdsNetwork::instance) {
    Log("show banner from loading");
    MobAdsNetwork::instance->showBanner();
  }
  bool due = GameManager::showAds;
  if (numText) numText->SetActive(!due);
  if (adsText) adsText->SetActive(due);
  interstitialLoaded = false;
}

void LoadingScene::OnFrame() {
  if (fill() < 1) {
    // The running total stays unrounded, because a small step would vanish in tenths: at 0.3 per
    // second, a 0.02 s frame adds only 0.006. The bar reads full once the total reaches about
    // 0.95, after some 3.2 s.
    resultant += LoadingTime * world().time.deltaTime;
    // Tenths, halves to even; never past full.
    SetFill(std::clamp(std::nearbyint(resultant * 10) / 10, 0.0f, 1.0f));
    if (fill() * 100 >= 20 && !interstitialLoaded) {
      if (SceneNumber == 2 || SceneNumber == 4 || SceneNumber == 6) {
        Log(".....................Interstitial Showed.....................");
        interstitialLoaded = true;
      }
    }
  } else if (!barFilled) {
    // Reached a frame after the bar fills, so the label has already been set to 100%. The flag
    // keeps the ad and the scene change to one run.
    barFilled = true;
    if (GameManager::showAds) {
      // Shown only when one is loaded; the flag goes either way.
      if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
      GameManager::showAds = false;
    }
    CoverScreen();
    goToNextScene();
  }
  if (percentageText) percentageText->text = "Loading: " + std::to_string(std::lround(fill() * 100)) + "%";
}

void LoadingScene::goToNextScene() {
  Log(".....................Loading The Desired Scene.....................");
  const char* name = SceneName(SceneNumber);
  if (!name) {
    LogWarning("Scene number " + std::to_string(SceneNumber) + " is not in the scene table; going to " +
               kMainMenuSceneName);
    name = SceneName(0);
  }
  world().LoadScene(name);
}

}  // namespace ph
