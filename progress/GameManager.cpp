/*
 * Holds the flags and counters of a run as static values, along with the code that shares out
 * stars among rooms and counts calls towards an ad. AddAmountToStar draws rooms at random until
 * starCount reaches maxStarOnBar, leaving the result in amountOfStarInEachArea. ShowAdsOnScene
 * runs a separate cycle on sceneCounter and raises showAds on the last step before its limit.
 */
#include "progress/GameManager.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/RunStatic.h"

namespace ph {

PH_DEFINE_COMPONENT(GameManager, Behaviour)
PH_DEFINE_METHODS(GameManager, PH_METHOD(GameManager, AddAmountToStar), PH_METHOD(GameManager, ShowAdsOnScene))

PH_RUN_STATIC(bool, GameManager::showAds, false);
PH_RUN_STATIC(bool, GameManager::rateUsActive, false);
PH_RUN_STATIC(bool, GameManager::animationComplete, false);
PH_RUN_STATIC(bool, GameManager::showPopUp, true);
PH_RUN_STATIC(float, GameManager::cameraAspect, 1.7708334f);
PH_RUN_STATIC(float, GameManager::gameSpeed, 0.5f);
PH_RUN_STATIC(float, GameManager::bgMusicVolume, 0.5f);
PH_RUN_STATIC(bool, GameManager::doOnce, false);
PH_RUN_STATIC(bool, GameManager::mobAdsInitialized, false);
PH_RUN_STATIC(bool, GameManager::soapPut, false);
PH_RUN_STATIC(bool, GameManager::washDish, false);
PH_RUN_STATIC(bool, GameManager::characterOnBed, false);
PH_RUN_STATIC(bool, GameManager::characterInTp, false);
PH_RUN_STATIC(bool, GameManager::characterInTp1, false);
PH_RUN_STATIC(bool, GameManager::characterInTub, false);
PH_RUN_STATIC(bool, GameManager::stateSaved, false);
PH_RUN_STATIC(int, GameManager::houseSelected, 0);
PH_RUN_STATIC(int, GameManager::numberOfStarsCollected, 0);
// With the starting values, five rooms of two stars offer ten places for the six stars of
// maxStarOnBar.
PH_RUN_STATIC(int, GameManager::generateMaximumStarEach, 2);
PH_RUN_STATIC(int, GameManager::starCount, 0);
PH_RUN_STATIC(int, GameManager::maxStarOnBar, 6);
PH_RUN_STATIC(int, GameManager::numberOfScenes, 5);
PH_RUN_STATIC(bool, GameManager::starInitialized, false);
PH_RUN_STATIC(int, GameManager::characterIndex, 0);
PH_RUN_STATIC(bool, GameManager::allCharactersUnlocked, false);
PH_RUN_STATIC(int, GameManager::loadingCount, 0);
PH_RUN_STATIC(std::vector<int>, GameManager::amountOfStarInEachArea);
PH_RUN_STATIC(std::vector<int>, GameManager::indexOfStarsActiveInArea1);
PH_RUN_STATIC(std::vector<int>, GameManager::indexOfStarsActiveInArea2);
PH_RUN_STATIC(std::vector<int>, GameManager::indexOfStarsActiveInArea3);
PH_RUN_STATIC(std::vector<int>, GameManager::indexOfStarsActiveInArea4);
PH_RUN_STATIC(std::vector<int>, GameManager::indexOfStarsActiveInArea5);
PH_RUN_STATIC(std::vector<bool>, GameManager::starsGeneratedInArea);
PH_RUN_STATIC(bool, GameManager::windowOpened, false);
PH_RUN_STATIC(int, GameManager::sceneCounter, 0);
// While this is 0, ShowAdsOnScene goes straight to its resetting branch on each call.
PH_RUN_STATIC(int, GameManager::maxSceneCounter, 0);
PH_RUN_STATIC(int, GameManager::adsCounter, 1);
PH_RUN_STATIC(int, GameManager::maxAdsCounter, 6);
PH_RUN_STATIC(bool, GameManager::kitchenDoorOpened, false);

std::vector<int>& GameManager::IndexOfStarsActiveInArea(int room) {
  // Rooms count from 0 but the lists from 1, so room 0 gives the list of area 1. The result is a
  // reference, so changes made through it reach the shared list.
  switch (room) {
    case 0:
      return indexOfStarsActiveInArea1;
    case 1:
      return indexOfStarsActiveInArea2;
    case 2:
      return indexOfStarsActiveInArea3;
    case 3:
      return indexOfStarsActiveInArea4;
    default:
      assert(room == 4 && "rooms are numbered 0 to 4");
      return indexOfStarsActiveInArea5;
  }
}

void GameManager::AddAmountToStar() {
  for (int i = 0; i < numberOfScenes; ++i) {
    amountOfStarInEachArea.push_back(0);
    starsGeneratedInArea.push_back(false);
  }
  // Without room for every star the drawing below would never end.
  int room = 0;
  // The lower bound of 0 keeps an overfull room from cancelling free places elsewhere.
  for (int a : amountOfStarInEachArea) room += std::max(0, generateMaximumStarEach - a);
  if (maxStarOnBar - starCount > room) {
    LogError("Not enough room for " + std::to_string(maxStarOnBar - starCount) + " more stars; none placed");
    return;
  }
  // A draw that hits a full room is discarded and repeated; the check above guarantees that enough
  // places remain.
  while (starCount < maxStarOnBar) {
    auto k = static_cast<size_t>(Random::Range(0, static_cast<int>(amountOfStarInEachArea.size())));
    if (amountOfStarInEachArea[k] < generateMaximumStarEach) {
      ++amountOfStarInEachArea[k];
      ++starCount;
    }
  }
}

void GameManager::ShowAdsOnScene() {
  if (sceneCounter < maxSceneCounter) {
    // With a limit of 3, the third call raises showAds and the fourth starts the count again.
    if (sceneCounter + 1 == maxSceneCounter) showAds = true;
    ++sceneCounter;
    return;
  }
  sceneCounter = 0;
  Log("Loading Ad....");
  ++adsCounter;
  // With a limit of 6, the counter runs from 1 to 5 and then returns to 1.
  if (adsCounter >= maxAdsCounter) adsCounter = 1;
}

}  // namespace ph
