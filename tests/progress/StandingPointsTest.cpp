/*
 * Checks the drawer's shared instance and its two searches for a standing point, one over all
 * points and one over those without a child.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/HeadlessDriver.h"
#include "progress/CharacterBarController.h"

namespace ph::test {
namespace {

TEST(StandingPointsTest, TheDrawerIsTheInstanceAndCharactersStandAtSevenTenths) {
  HeadlessDriver d;
  auto* bar = d.world.CreateObject("CharacterBar")->AddComponent<CharacterBarController>();
  EXPECT_EQ(CharacterBarController::instance.get(), bar);
  EXPECT_FLOAT_EQ(bar->CharacterScalingUpFactor, 0.7f);
}

// Both searches return an index into arrayOfStandingPoints, or -1 when nothing qualifies. The
// second row shows the difference: x = 0.5 is nearest but taken, so the free search passes over -3
// and picks 2.
TEST(StandingPointsTest, NearestPoints) {
  struct Case {
    std::vector<float> xs;
    std::vector<bool> taken;
    int nearest, nearestFree;
  } cases[] = {
      {{3, 1.5f, -1.5f}, {true, false, false}, 1, 1},  // equal distances: the lower index
      {{-3, 0.5f, 2}, {false, true, false}, 1, 2},     // the nearest is taken
      {{0, 1, 2}, {true, true, true}, 0, -1},          // every point taken: nowhere to go
      {{}, {}, -1, -1},                                // no points at all
  };
  for (const Case& c : cases) {
    HeadlessDriver fresh;
    // Stays at the origin, so the size of a point's x is its distance: 1.5 and -1.5 tie.
    SceneObject& who = *fresh.world.CreateObject("Character");
    SceneObject* strip = fresh.world.CreateObject("CharacterBar");
    auto* bar = strip->AddComponent<CharacterBarController>();
    for (size_t i = 0; i < c.xs.size(); ++i) {
      SceneObject* p = fresh.world.CreateObject("Point", strip);
      p->SetLocalPosition({c.xs[i], 0, 0});
      // A child under the point is what makes it taken.
      if (c.taken[i]) fresh.world.CreateObject("Sitter", p);
      bar->arrayOfStandingPoints.emplace_back(p);
    }
    EXPECT_EQ(bar->FindTheNearestChildPoint(who), c.nearest);
    EXPECT_EQ(bar->FindTheNearestChild_WithoutParent(who), c.nearestFree);
  }
}

}  // namespace
}  // namespace ph::test
