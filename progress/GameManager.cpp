#include "progress/GameManager.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"

namespace ph {

PH_DEFINE_COMPONENT(GameManager, Behaviour)
PH_DEFINE_METHODS(GameManager, PH_METHOD(GameManager, AddAmountToStar), PH_METHOD(GameManager, ShowAdsOnScene))

bool GameManager::showAds;
bool GameManager::rateUsActive;
bool GameManager::animationComplete;
bool GameManager::showPopUp;
float GameManager::cameraAspect;
float GameManager::gameSpeed;
float GameManager::bgMusicVolume;
bool GameManager::doOnce;
bool GameManager::mobAdsInitialized;
bool GameManager::soapPut;
bool GameManager::washDish;
bool GameManager::characterOnBed;
bool GameManager::characterInTp;
bool GameManager::characterInTp1;
bool GameManager::characterInTub;
bool GameManager::stateSaved;
int GameManager::houseSelected;
int GameManager::numberOfStarsCollected;
int GameManager::generateMaximumStarEach;
int GameManager::starCount;
int GameManager::maxStarOnBar;
int GameManager::numberOfScenes;
bool GameManager::starInitialized;
int GameManager::characterIndex;
bool GameManager::allCharactersUnlocked;
int GameManager::loadingCount;
std::vector<int> GameManager::amountOfStarInEachArea;
std::vector<int> GameManager::indexOfStarsActiveInArea1;
std::vector<int> GameManager::indexOfStarsActiveInArea2;
std::vector<int> GameManager::indexOfStarsActiveInArea3;
std::vector<int> GameManager::indexOfStarsActiveInArea4;
std::vector<int> GameManager::indexOfStarsActiveInArea5;
std::vector<bool> GameManager::starsGeneratedInArea;
bool GameManager::windowOpened;
int GameManager::sceneCounter;
int GameManager::maxSceneCounter;
int GameManager::adsCounter;
int GameManager::maxAdsCounter;
bool GameManager::kitchenDoorOpened;

void GameManager::ResetStaticState() {
  showAds = false;
  rateUsActive = false;
  animationComplete = false;
  showPopUp = true;
  cameraAspect = 1.7708334f;
  gameSpeed = 0.5f;
  bgMusicVolume = 0.5f;
  doOnce = false;
  mobAdsInitialized = false;
  soapPut = false;
  washDish = false;
  characterOnBed = false;
  characterInTp = false;
  characterInTp1 = false;
  characterInTub = false;
  stateSaved = false;
  houseSelected = 0;
  numberOfStarsCollected = 0;
  generateMaximumStarEach = 2;
  starCount = 0;
  maxStarOnBar = 6;
  numberOfScenes = 5;
  starInitialized = false;
  characterIndex = 0;
  allCharactersUnlocked = false;
  loadingCount = 0;
  amountOfStarInEachArea.clear();
  indexOfStarsActiveInArea1.clear();
  indexOfStarsActiveInArea2.clear();
  indexOfStarsActiveInArea3.clear();
  indexOfStarsActiveInArea4.clear();
  indexOfStarsActiveInArea5.clear();
  starsGeneratedInArea.clear();
  windowOpened = false;
  sceneCounter = 0;
  maxSceneCounter = 0;
  adsCounter = 1;
  maxAdsCounter = 6;
  kitchenDoorOpened = false;
}

namespace {
// The initial values, set once when the program starts.
[[maybe_unused]] const bool g_initialised = [] {
  GameManager::ResetStaticState();
  return true;
}();
}  // namespace

std::vector<int>& GameManager::IndexOfStarsActiveInArea(int room) {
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
  for (int a : amountOfStarInEachArea) room += std::max(0, generateMaximumStarEach - a);
  if (maxStarOnBar - starCount > room) {
    LogError("Not enough room for " + std::to_string(maxStarOnBar - starCount) + " more stars; none placed");
    return;
  }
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
    if (sceneCounter + 1 == maxSceneCounter) showAds = true;
    ++sceneCounter;
    return;
  }
  sceneCounter = 0;
  Log("Loading Ad....");
  ++adsCounter;
  if (adsCounter >= maxAdsCounter) adsCounter = 1;
}

}  // namespace ph
