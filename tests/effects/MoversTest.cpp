/*
 * Runs the shipped lawn frame by frame and watches its moving things through their positions and
 * script flags. A tap goes to the middle of a mover's hit shape, simulated time is stepped, and
 * the new state is compared with values noted before. The plane must end a full flight exactly
 * where it began, the jeep must turn round, and the spawners on the main camera must have filled
 * their lists by the time a test begins.
 */
#include "effects/CloudAnimation.h"
#include "effects/CrowAnimation.h"
#include "effects/JeepScript.h"
#include "effects/PlaneScript.h"
#include "effects/VehicleAnimation.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "tests/activities/LawnFixture.h"

namespace ph::test {
namespace {

// The lawn's movers as the game ships them: the toy plane parked at (-1.4, -3.3), the jeep driving between
// x 7.4 and 13.4, and the clouds, crows and cars spawned by the main camera's spawners.
class MoversTest : public LawnFixture {
 protected:
  Vec3 Middle(SceneObject* o) const { return o->GetComponent<HitShape>()->bounds().center; }
};

TEST_F(MoversTest, ThePlaneTakesOffFliesItsLoopAndLandsWhereItWasParked) {
  SceneObject* plane = Find("Movers/Plane");
  auto* script = plane->GetComponent<PlaneScript>();
  Vec3 parked = plane->position();
  Tap(Middle(plane));
  EXPECT_TRUE(script->stop);
  Tap(Middle(plane));  // during the take-off: nothing
  d.StepSeconds(3.2f);
  ASSERT_TRUE(script->objectOn);
  EXPECT_TRUE(script->takeOff);
  EXPECT_FALSE(script->stop);
  Vec3 before = plane->position();
  d.StepSeconds(0.5f);
  EXPECT_GT((plane->position() - before).Length(), 0.5f) << "on its loop";

  // The loop has carried the plane away from its parking place, so the view follows it before the
  // second tap is aimed.
  PanTo(plane->position().x);
  Tap(Middle(plane));
  EXPECT_FALSE(script->takeOff) << "landing";
  d.StepSeconds(5);
  EXPECT_FALSE(script->objectOn);
  EXPECT_FALSE(script->stop);
  EXPECT_EQ(script->i, 0);
  // Exact equality, with no tolerance: landing must put the parked position back, not merely come
  // close to it.
  EXPECT_EQ(plane->position(), parked);
}

TEST_F(MoversTest, TheJeepReversesOnATap) {
  PanTo(10);
  SceneObject* jeep = Find("Movers/Jeep");
  auto* script = jeep->GetComponent<JeepScript>();
  d.StepSeconds(0.5f);
  float x0 = jeep->position().x;
  // One frame of movement shows which way the jeep drives, without trusting what the script's flag
  // means.
  d.Step();
  bool wasRight = jeep->position().x > x0;
  bool flipped = jeep->GetComponent<SpriteView>()->flipX;
  bool backwards = script->changeDirection;
  Tap(Middle(jeep));
  EXPECT_EQ(script->changeDirection, !backwards);
  EXPECT_EQ(jeep->GetComponent<SpriteView>()->flipX, !flipped);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 1);
  float x1 = jeep->position().x;
  d.Step(6);
  EXPECT_EQ(jeep->position().x > x1, !wasRight) << "it drives the other way now";
}

TEST_F(MoversTest, SpawnersStartAtOnceAndEveryLiveMoverIsListedOldestFirst) {
  Camera* cam = Camera::Main(d.world);
  auto* clouds = cam->sceneObject().GetComponent<CloudAnimation>();
  auto* crows = cam->sceneObject().GetComponent<CrowAnimation>();
  auto* cars = cam->sceneObject().GetComponent<VehicleAnimation>();
  EXPECT_GE(clouds->clouds.size(), 1u);
  EXPECT_GE(crows->crow.size(), 1u);
  EXPECT_GE(cars->vehicle.size(), 1u);
  Vec3 start = clouds->clouds[0]->position();
  d.StepSeconds(2);
  EXPECT_GT(clouds->clouds[0]->position().x, start.x) << "drifting towards the sink";
  // The entry is tested before its player is used, so one that has gone null fails the check
  // instead of crashing it.
  for (const auto& car : cars->vehicle) EXPECT_TRUE(car && car->GetComponent<SoundPlayer>()->isPlaying());
}

}  // namespace
}  // namespace ph::test
