/*
 * Checks how GameManager shares out stars among rooms, when it asks for an advertisement, and
 * which values its statics hold at the start of a run. Those statics are shared by the whole
 * process, so a test depends on the driver, or on RunState::Reset, to put them back before it
 * reads or changes them. The preference key strings are pinned here as well.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RunState.h"
#include "platform/headless/HeadlessDriver.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"

namespace ph::test {
namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  HeadlessDriver d;  // a fresh run
  // Declared after the driver because its initializer creates the object in that driver's world;
  // the reference is good for as long as the driver lives.
  GameManager& gm = *d.world.CreateObject("Main Camera")->AddComponent<GameManager>();
};

TEST_F(GameManagerTest, EachDistributionPlacesSixStarsAtMostTwoPerRoom) {
  // Five rooms of at most two hold 10 stars, so 6 fit in many ways. Fifty fixed seeds try a range
  // of them, and a failing one can be repeated.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    // Without the reset the next pass would append five more rooms to the static list and the size
    // check would fail.
    RunState::Reset();
    Random::Seed(seed);
    gm.AddAmountToStar();
    const auto& a = GameManager::amountOfStarInEachArea;
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(std::accumulate(a.begin(), a.end(), 0), 6);
    for (int n : a) EXPECT_TRUE(n >= 0 && n <= 2);
    EXPECT_EQ(GameManager::starsGeneratedInArea, std::vector<bool>(5, false));
  }
}

// The first call brings starCount to 6, the size of the bar, so nothing is left for the second.
// Its five new entries are added but stay at 0, and the list grows from 5 to 10.
TEST_F(GameManagerTest, ASecondDistributionWithoutClearingAppendsButPlacesNothing) {
  gm.AddAmountToStar();
  auto first = GameManager::amountOfStarInEachArea;
  gm.AddAmountToStar();
  ASSERT_EQ(GameManager::amountOfStarInEachArea.size(), 10u);
  for (size_t i = 5; i < 10; ++i) EXPECT_EQ(GameManager::amountOfStarInEachArea[i], 0);
  EXPECT_EQ(GameManager::starCount, 6);
}

TEST_F(GameManagerTest, ADistributionThatCannotFitStopsInsteadOfHanging) {
  // One more than five rooms of two can hold. Drawing rooms at random until all 11 were placed
  // would never end, so the call has to log an error and leave starCount at 0.
  GameManager::maxStarOnBar = 11;
  LogCapture log;
  gm.AddAmountToStar();
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Not enough room"));
  EXPECT_EQ(GameManager::starCount, 0);
}

// With maxSceneCounter at its initial 0, five calls log the loading line but never set showAds.
// Once the limit is 2, the first call still shows nothing and the second sets the flag, with
// sceneCounter ending at 2.
TEST_F(GameManagerTest, ShowAdsOnSceneFromTheStart) {
  LogCapture log;
  for (int i = 0; i < 5; ++i) gm.ShowAdsOnScene();
  EXPECT_EQ(log.Count("Loading Ad...."), 5);
  EXPECT_EQ(GameManager::adsCounter, 1);
  EXPECT_FALSE(GameManager::showAds);
  GameManager::maxSceneCounter = 2;
  gm.ShowAdsOnScene();
  EXPECT_FALSE(GameManager::showAds);
  gm.ShowAdsOnScene();
  EXPECT_TRUE(GameManager::showAds);
  EXPECT_EQ(GameManager::sceneCounter, 2);
}

// Every static as a run starts, even after a run that changed them all.
TEST(GameManagerStartTest, AFreshRunStartsFromTheInitialValues) {
  {
    // The block ends this driver before the next one is made, so nothing but one run ending and
    // another starting stands between the changed values and the checks.
    HeadlessDriver previous;
    // The flags get the opposite of their starting value, which is why showPopUp, true at the
    // start, is set to false on its own.
    GameManager::showAds = GameManager::rateUsActive = GameManager::animationComplete = true;
    GameManager::showPopUp = false;
    GameManager::cameraAspect = GameManager::gameSpeed = GameManager::bgMusicVolume = 9;
    GameManager::doOnce = GameManager::mobAdsInitialized = GameManager::soapPut = GameManager::washDish = true;
    GameManager::characterOnBed = GameManager::characterInTp = GameManager::characterInTp1 = true;
    GameManager::characterInTub = GameManager::stateSaved = GameManager::starInitialized = true;
    GameManager::allCharactersUnlocked = GameManager::windowOpened = GameManager::kitchenDoorOpened = true;
    // None of these counters starts at 42, so one that is not put back cannot pass by chance.
    for (int* n :
         {&GameManager::houseSelected, &GameManager::numberOfStarsCollected, &GameManager::generateMaximumStarEach,
          &GameManager::starCount, &GameManager::maxStarOnBar, &GameManager::numberOfScenes,
          &GameManager::characterIndex, &GameManager::loadingCount, &GameManager::sceneCounter,
          &GameManager::maxSceneCounter, &GameManager::adsCounter, &GameManager::maxAdsCounter})
      *n = 42;
    // The accessor returns a reference to the room's own list, so this leaves one entry in each of
    // the five lists that must be empty later.
    for (int room = 0; room < 5; ++room) GameManager::IndexOfStarsActiveInArea(room) = {room};
    GameManager::amountOfStarInEachArea = {1, 2};
    GameManager::starsGeneratedInArea = {true};
  }
  HeadlessDriver d;
  EXPECT_FALSE(GameManager::showAds);
  EXPECT_FALSE(GameManager::rateUsActive);
  EXPECT_FALSE(GameManager::animationComplete);
  EXPECT_TRUE(GameManager::showPopUp);
  EXPECT_FLOAT_EQ(GameManager::cameraAspect, 1.7708334f);
  EXPECT_FLOAT_EQ(GameManager::gameSpeed, 0.5f);
  EXPECT_FLOAT_EQ(GameManager::bgMusicVolume, 0.5f);
  EXPECT_FALSE(GameManager::doOnce);
  EXPECT_FALSE(GameManager::mobAdsInitialized);
  EXPECT_FALSE(GameManager::soapPut);
  EXPECT_FALSE(GameManager::washDish);
  EXPECT_FALSE(GameManager::characterOnBed);
  EXPECT_FALSE(GameManager::characterInTp);
  EXPECT_FALSE(GameManager::characterInTp1);
  EXPECT_FALSE(GameManager::characterInTub);
  EXPECT_FALSE(GameManager::stateSaved);
  EXPECT_EQ(GameManager::houseSelected, 0);
  EXPECT_EQ(GameManager::numberOfStarsCollected, 0);
  EXPECT_EQ(GameManager::generateMaximumStarEach, 2);
  EXPECT_EQ(GameManager::starCount, 0);
  EXPECT_EQ(GameManager::maxStarOnBar, 6);
  EXPECT_EQ(GameManager::numberOfScenes, 5);
  EXPECT_FALSE(GameManager::starInitialized);
  EXPECT_EQ(GameManager::characterIndex, 0);
  EXPECT_FALSE(GameManager::allCharactersUnlocked);
  EXPECT_EQ(GameManager::loadingCount, 0);
  EXPECT_TRUE(GameManager::amountOfStarInEachArea.empty());
  for (int room = 0; room < 5; ++room) EXPECT_TRUE(GameManager::IndexOfStarsActiveInArea(room).empty()) << room;
  EXPECT_TRUE(GameManager::starsGeneratedInArea.empty());
  EXPECT_FALSE(GameManager::windowOpened);
  EXPECT_EQ(GameManager::sceneCounter, 0);
  EXPECT_EQ(GameManager::maxSceneCounter, 0);
  EXPECT_EQ(GameManager::adsCounter, 1);
  EXPECT_EQ(GameManager::maxAdsCounter, 6);
  EXPECT_FALSE(GameManager::kitchenDoorOpened);
}

// Saved preferences are looked up by these exact strings, so changing one would lose what players
// have already stored under it. Note the space in "Current Index", which the others lack.
TEST(GameManagerStartTest, ThePreferenceKeysAreTheGamesOwnStrings) {
  EXPECT_STREQ(PreferenceKeys::CurrentIndex, "Current Index");
  EXPECT_STREQ(PreferenceKeys::BathroomOfHouse1, "BathroomOfHouse1");
  EXPECT_STREQ(PreferenceKeys::BathroomOfHouse2, "BathroomOfHouse2");
  EXPECT_STREQ(PreferenceKeys::HouseUnlocked, "HouseUnlocked");
  EXPECT_STREQ(PreferenceKeys::ConsentSet, "ConsentSet");
  EXPECT_STREQ(PreferenceKeys::Consent, "Consent");
  EXPECT_STREQ(PreferenceKeys::IsWeRated, "IsWeRated");
}

}  // namespace
}  // namespace ph::test
