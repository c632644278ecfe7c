/*
 * Checks how stars are spread over the rooms and when an ad is due. GameManager keeps its counters
 * in static members, so RunState::Reset() must run before each test, or values would leak from one
 * to the next.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RunState.h"
#include "progress/GameManager.h"

namespace ph::test {
namespace {

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { RunState::Reset(); }
  GameManager gm;
};

TEST_F(GameManagerTest, EachDistributionPlacesSixStarsAtMostTwoPerRoom) {
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    // Needed on every round: a distribution appends to the static list, so the size would grow
    // past 5.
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

// The first call already reaches the maximum of 6 stars, so the second adds five more entries, all
// zero.
TEST_F(GameManagerTest, ASecondDistributionWithoutClearingAppendsButPlacesNothing) {
  gm.AddAmountToStar();
  auto first = GameManager::amountOfStarInEachArea;
  gm.AddAmountToStar();
  ASSERT_EQ(GameManager::amountOfStarInEachArea.size(), 10u);
  for (size_t i = 5; i < 10; ++i) EXPECT_EQ(GameManager::amountOfStarInEachArea[i], 0);
  EXPECT_EQ(GameManager::starCount, 6);
}

TEST_F(GameManagerTest, ADistributionThatCannotFitStopsInsteadOfHanging) {
  // Five rooms with at most two stars hold 10, so 11 can't be placed; the call must log an error
  // and return.
  GameManager::maxStarOnBar = 11;
  LogCapture log;
  gm.AddAmountToStar();
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Not enough room"));
  EXPECT_EQ(GameManager::starCount, 0);
}

TEST_F(GameManagerTest, ShowAdsOnSceneFromTheStart) {
  LogCapture log;
  for (int i = 0; i < 5; ++i) gm.ShowAdsOnScene();
  EXPECT_EQ(log.Count("Loading Ad...."), 5);
  EXPECT_EQ(GameManager::adsCounter, 1);
  EXPECT_FALSE(GameManager::showAds);
  // With the limit at 2, the first call leaves showAds off and the second turns it on.
  GameManager::maxSceneCounter = 2;
  gm.ShowAdsOnScene();
  EXPECT_FALSE(GameManager::showAds);
  gm.ShowAdsOnScene();
  EXPECT_TRUE(GameManager::showAds);
  EXPECT_EQ(GameManager::sceneCounter, 2);
}

// SetUp has just reset the state, so these are also the values a reset restores.
TEST_F(GameManagerTest, InitialValues) {
  EXPECT_FLOAT_EQ(GameManager::gameSpeed, 0.5f);
  EXPECT_FLOAT_EQ(GameManager::cameraAspect, 85.0f / 48.0f);
  EXPECT_TRUE(GameManager::showPopUp);
  EXPECT_EQ(GameManager::maxStarOnBar, 6);
  EXPECT_EQ(GameManager::adsCounter, 1);
}

}  // namespace
}  // namespace ph::test
