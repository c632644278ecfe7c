#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"

namespace ph {

// The game-wide state that outlives a scene. Everything here is static and lives for the whole run (run-wide
// state: PH_RUN_STATIC gives each its start value); none of it is written to disk (only the preference keys are). One
// instance sits on the main camera's object in the house selection and in each room, where its two operations are
// looked up.
class GameManager : public Behaviour {
  PH_COMPONENT_TYPE(GameManager)
 public:
  static bool showAds;
  static bool rateUsActive;
  static bool animationComplete;
  static bool showPopUp;
  static float cameraAspect;
  static float gameSpeed;
  static float bgMusicVolume;
  static bool doOnce;
  static bool mobAdsInitialized;
  static bool soapPut;
  static bool washDish;
  static bool characterOnBed;
  static bool characterInTp;
  static bool characterInTp1;
  static bool characterInTub;
  static bool stateSaved;
  static int houseSelected;
  static int numberOfStarsCollected;
  static int generateMaximumStarEach;
  static int starCount;
  static int maxStarOnBar;
  static int numberOfScenes;
  static bool starInitialized;
  static int characterIndex;
  static bool allCharactersUnlocked;
  static int loadingCount;
  static std::vector<int> amountOfStarInEachArea;
  static std::vector<int> indexOfStarsActiveInArea1;
  static std::vector<int> indexOfStarsActiveInArea2;
  static std::vector<int> indexOfStarsActiveInArea3;
  static std::vector<int> indexOfStarsActiveInArea4;
  static std::vector<int> indexOfStarsActiveInArea5;
  static std::vector<bool> starsGeneratedInArea;
  static bool windowOpened;
  static int sceneCounter;
  static int maxSceneCounter;
  static int adsCounter;
  static int maxAdsCounter;
  static bool kitchenDoorOpened;

  // A new distribution of stars over the rooms: appends one entry per room, then places maxStarOnBar stars,
  // at most generateMaximumStarEach in a room.
  void AddAmountToStar();
  // Advances the advertisement pacing counters.
  void ShowAdsOnScene();

  // The list of placed, uncollected star positions of room `room` (0 to 4).
  static std::vector<int>& IndexOfStarsActiveInArea(int room);
};

}  // namespace ph
