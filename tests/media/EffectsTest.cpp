/*
 * Checks three effects by stepping a headless world and comparing with numbers worked out by hand:
 * particle effects, spring bones that swing behind a moving body, and ropes hung between two held
 * ends. Particle tests use frames of 0.125 s, so counts and ages fall on whole frames. The spring
 * tests move the body a little before each step, since the swing comes from that movement, and
 * compare angles relative to rest. The rope is assembled while inactive and then laid out by its
 * first step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/fx/ParticleEffect.h"
#include "platform/fx/Rope.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/scenefile/SceneLoader.h"

namespace ph::test {
namespace {

class ParticleEffectTest : public ::testing::Test {
 protected:
  // Sets a quiet baseline: nothing flows unless a test gives a rate or a burst, particles outlive
  // most tests, and they all leave in one direction. A parent puts the effect in a tree that Play
  // and Stop travel down.
  ParticleEffect* Effect(const std::string& name, SceneObject* parent = nullptr) {
    auto* e = d.world.CreateObject(name, parent)->AddComponent<ParticleEffect>();
    e->rate = 0;
    e->lifetime = 10;
    e->spread = 0;
    return e;
  }
  HeadlessDriver d{0.125f};
};

TEST_F(ParticleEffectTest, EmitsByRateAndBurstPerCycleAndAOneShotStopsAfterItsDuration) {
  struct After {
    int frames;  // since Play
    size_t alive;
    bool emitting;
  };
  struct Case {
    const char* what;
    std::function<void(ParticleEffect&)> setUp;
    std::vector<After> after;
  };
  // At rate 10, 4 frames (0.5 s) give 5 particles, and 8 frames give 10 and end the default
  // one-second cycle. The looping burst adds 5 at Play and at each 0.5 s. In the last case the
  // particles die at 0.25 s, but the effect goes on emitting until its cycle ends at 0.5 s.
  const std::vector<Case> cases = {
      {"rate, one-shot",
       [](ParticleEffect& e) {
         e.rate = 10;
         e.looping = false;
       },
       {{0, 0, true}, {4, 5, true}, {8, 10, false}, {16, 10, false}}},
      {"bursts, looping",
       [](ParticleEffect& e) {
         e.burst = 5;
         e.duration = 0.5f;
       },
       {{0, 5, true}, {3, 5, true}, {4, 10, true}, {8, 15, true}}},
      {"short-lived burst, one-shot",
       [](ParticleEffect& e) {
         e.burst = 5;
         e.duration = 0.5f;
         e.looping = false;
         e.lifetime = 0.25f;
       },
       {{0, 5, true}, {1, 5, true}, {2, 0, true}, {4, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Effects of earlier cases stay in the world and keep running. Each count is read from its own
    // effect, so they do not mix.
    ParticleEffect* e = Effect(c.what);
    c.setUp(*e);
    e->Play();
    int done = 0;
    for (const After& a : c.after) {
      d.Step(a.frames - done);
      done = a.frames;
      SCOPED_TRACE("after " + std::to_string(a.frames) + " frames");
      EXPECT_EQ(e->particles().size(), a.alive);
      EXPECT_EQ(e->isEmitting(), a.emitting);
      // An effect counts as playing while it emits, even with no particle alive, and after that
      // until its last particle is gone.
      EXPECT_EQ(e->isPlaying(), a.emitting || a.alive > 0);
    }
  }
}

TEST_F(ParticleEffectTest, ParticlesFlyInWorldSpaceFromTheTurnedEmitterAndAgeInSizeAndColour) {
  ParticleEffect* e = Effect("Fountain");
  SceneObject& o = e->sceneObject();
  o.SetPosition({1, 1, 0});
  o.SetLocalEulerAngles({0, 0, 90});  // its +x points up
  e->direction = 0;
  e->speed = 2;
  e->gravity = {0, -4};
  e->burst = 1;
  e->lifetime = 1;
  e->startSize = 0.2f;
  e->endSize = 0.4f;
  e->Play();
  o.SetPosition({-3, 0, 0});  // emitted particles stay where they fly
  // Half the lifetime passes, so size and alpha are expected halfway: 0.2 to 0.4 gives 0.3. The
  // tight tolerance on y needs exact motion under gravity; adding up velocity frame by frame would
  // give 1.375 instead of 1.5.
  d.Step(4);
  ASSERT_EQ(e->particles().size(), 1u);
  const auto& p = e->particles()[0];
  EXPECT_NEAR(p.position.x, 1, 1e-5);
  EXPECT_NEAR(p.position.y, 1.5f, 1e-5);  // 1 + 2 × 0.5 − 4 × 0.5² / 2
  EXPECT_NEAR(p.velocity.y, 0, 1e-5);
  EXPECT_FLOAT_EQ(e->SizeOf(p), 0.3f);
  EXPECT_FLOAT_EQ(e->ColorOf(p).a, 0.5f);

  ParticleEffect* flipped = Effect("Flipped");
  // Turned over about y, the emitter's +x points to the world's -x. The burst leaves during Play,
  // so no step is needed.
  flipped->sceneObject().SetLocalEulerAngles({0, 180, 0});
  flipped->direction = 0;
  flipped->burst = 1;
  flipped->Play();
  EXPECT_NEAR(flipped->particles()[0].velocity.x, -1, 1e-5);
}

TEST_F(ParticleEffectTest, SpreadFansParticlesAcrossTheWholeCone) {
  ParticleEffect* e = Effect("Fan");
  // The spread is the full width of the cone: 60 degrees around straight up allows angles from 60
  // to 120.
  e->spread = 60;
  e->burst = 200;
  e->Play();
  // Both start at the far side, so an effect without particles would fail the checks below.
  float lowest = 180, highest = 0;
  for (const auto& p : e->particles()) {
    float angle = std::atan2(p.velocity.y, p.velocity.x) * kRadToDeg;
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
    EXPECT_NEAR(p.velocity.Length(), 1, 1e-5);
  }
  EXPECT_GE(lowest, 60);
  EXPECT_LE(highest, 120);
  // With 200 particles, some should land within 5 degrees of each edge. A spread applied at half
  // its width would stop at 75 and 105.
  EXPECT_LT(lowest, 65);
  EXPECT_GT(highest, 115);
}

TEST_F(ParticleEffectTest, PlayingWhilePlayingChangesNothing) {
  ParticleEffect* e = Effect("Sparkles");
  e->burst = 5;
  e->Play();
  d.Step(2);
  // No second burst, and the cycle's clock is not restarted: the next burst comes at frame 8, not
  // at frame 10.
  e->Play();
  EXPECT_EQ(e->particles().size(), 5u);
  d.Step(5);
  EXPECT_EQ(e->particles().size(), 5u);
  d.Step();  // the second cycle starts a second after the first Play
  EXPECT_EQ(e->particles().size(), 10u);
}

TEST_F(ParticleEffectTest, PlayAndStopReachChildEffectsAndStopLetsParticlesDieOut) {
  ParticleEffect* tap = Effect("Tap");
  ParticleEffect* stream = Effect("Stream", &tap->sceneObject());
  ParticleEffect* drips = Effect("Drips", &stream->sceneObject());
  for (ParticleEffect* e : {tap, stream, drips}) {
    // One particle per frame, each living four frames. After two frames and Stop there are two;
    // the older is gone after three more frames and the younger one frame later.
    e->rate = 8;
    e->lifetime = 0.5f;
  }
  drips->sceneObject().SetActive(false);

  tap->Play();
  EXPECT_TRUE(tap->isEmitting() && stream->isEmitting());
  EXPECT_FALSE(drips->isEmitting());  // inactive: it ignores Play
  d.Step(2);
  tap->Stop();
  EXPECT_FALSE(tap->isEmitting() || stream->isEmitting());
  EXPECT_EQ(stream->particles().size(), 2u);
  EXPECT_TRUE(tap->isPlaying());
  d.Step(3);
  EXPECT_EQ(stream->particles().size(), 1u);
  EXPECT_TRUE(tap->isPlaying());
  d.Step();
  EXPECT_FALSE(tap->isPlaying());
  EXPECT_TRUE(stream->particles().empty());

  tap->Play();  // right after a stop it emits again
  d.Step();
  EXPECT_TRUE(stream->isEmitting());
  EXPECT_EQ(stream->particles().size(), 1u);
  // Deactivating drops the particles at once, unlike Stop, which lets them live out their time.
  stream->sceneObject().SetActive(false);
  EXPECT_TRUE(stream->particles().empty());
  // The tap still has a particle from the last step, and Stop alone would leave it playing until
  // that one died.
  tap->Clear();
  tap->Stop();
  EXPECT_FALSE(tap->isPlaying());
}

TEST_F(ParticleEffectTest, PlaysOnAwakeWhenEnabled) {
  // Both effects ask to play on awake, but Off is disabled and must stay quiet. The burst is there
  // as soon as the scene is added, before any step.
  nlohmann::json scene = {
      {"objects",
       {{{"name", "Bubbles"},
         {"components", {{{"type", "ParticleEffect"}, {"burst", 3}, {"rate", 0}, {"playOnAwake", true}}}}},
        {{"name", "Off"},
         {"components", {{{"type", "ParticleEffect"}, {"burst", 3}, {"playOnAwake", true}, {"enabled", false}}}}}}}};
  ASSERT_TRUE(AddSceneJson(d.world, scene, "bubbles scene"));
  EXPECT_EQ(d.Find("Bubbles")->GetComponent<ParticleEffect>()->particles().size(), 3u);
  EXPECT_FALSE(d.Find("Off")->GetComponent<ParticleEffect>()->isPlaying());
}

// A tail on a body that the test carries around.
class SpringBoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    body = d.world.CreateObject("Body");
    tail = d.world.CreateObject("Tail", body);
    tail->SetLocalPosition({0, -0.5f, 0});
    spring = tail->AddComponent<SpringBone>();
    // Lets the spring run one frame with the body at rest before a test moves anything.
    d.Step();
  }
  // Moves the body by `velocity` each frame, `seconds` long; returns the largest swing seen.
  float Carry(Vec3 velocity, float seconds) {
    float largest = 0;
    // Counts in frames of 1/60 s, so 0.25 s is 15 moves. A zero velocity simply lets time pass.
    // The swing is returned without its sign; tests that care about the side read swingAngle or
    // TipX.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      body->SetPosition(body->position() + velocity * (1.0f / 60));
      d.Step();
      largest = std::max(largest, std::fabs(spring->swingAngle()));
    }
    return largest;
  }
  // Where the tail's end is, sideways from its pivot, in the world.
  float TipX() const { return tail->TransformPoint({spring->tip.x, spring->tip.y, 0}).x - tail->position().x; }

  HeadlessDriver d;
  SceneObject* body = nullptr;
  SceneObject* tail = nullptr;
  SpringBone* spring = nullptr;
};

TEST_F(SpringBoneTest, TheEndTrailsBehindWhicheverWayThePartPointsOrTheBodyFaces) {
  struct Case {
    float bodyYaw;  // 180: the body is turned over to face the other way
    Vec2 tip;
    float direction;
  };
  // Turning the body over or pointing the tip up each flips the sign of the angle that trails
  // behind, so the cases mix these with both directions of travel.
  const std::vector<Case> cases = {{0, {0, -1}, 1},    {0, {0, -1}, -1}, {180, {0, -1}, 1},
                                   {180, {0, -1}, -1}, {0, {0, 1}, 1},   {180, {0, 1}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("yaw " + std::to_string(c.bodyYaw) + ", tip y " + std::to_string(c.tip.y) + ", moving " +
                 std::to_string(c.direction));
    body->SetLocalEulerAngles({0, c.bodyYaw, 0});
    tail->SetLocalEulerAngles({0, 0, 0});
    spring->tip = c.tip;
    // Three seconds at rest let the swing of the previous case, and the turn just made, die down.
    Carry({0, 0, 0}, 3);
    float largest = Carry({2 * c.direction, 0, 0}, 0.5f);
    // Multiplying by the direction makes trailing negative both ways. For a tip one unit long, 0.1
    // is a lean of nearly 6 degrees.
    EXPECT_LT(TipX() * c.direction, -0.1f);
    EXPECT_LE(largest, spring->maxAngle);
  }
}

TEST_F(SpringBoneTest, SwingsBackPastRestAndSettlesWhenTheBodyStops) {
  EXPECT_EQ(Carry({0, 3, 0}, 1), 0);  // straight up along the tail: nothing to swing
  Carry({2, 0, 0}, 1);
  // Moving right, a hanging tail trails to the left, which is a negative angle. The overshoot
  // below must therefore be positive.
  ASSERT_LT(spring->swingAngle(), -5);
  float overshoot = 0;
  for (int i = 0; i < 60; ++i) {
    d.Step();
    overshoot = std::max(overshoot, spring->swingAngle());
  }
  EXPECT_GT(overshoot, 1);
  Carry({0, 0, 0}, 3);
  EXPECT_NEAR(spring->swingAngle(), 0, 0.1f);
  // DeltaAngle measures across the wrap, so an angle just below 360 counts as close to 0.
  EXPECT_NEAR(DeltaAngle(tail->localEulerAngles().z, 0), 0, 0.1f);
}

TEST_F(SpringBoneTest, StaysWithinMaxAngleOfARestTheGameMayChange) {
  tail->SetLocalEulerAngles({0, 0, 30});
  for (int jump = 0; jump < 6; ++jump) {
    // Jumps of up to 200 units in one frame push far harder than normal movement, so the limit has
    // to hold from the first step after each.
    body->SetPosition({jump % 2 ? 100.0f : -100.0f, 0, 0});
    for (int i = 0; i < 10; ++i) {
      d.Step();
      ASSERT_LE(std::fabs(spring->swingAngle()), spring->maxAngle);
      // The tail's angle is the rest angle plus the swing. The spring must not take the angle it
      // wrote itself for a new rest, or the rest would drift away from 30.
      ASSERT_NEAR(DeltaAngle(30, tail->localEulerAngles().z), spring->swingAngle(), 1e-3);
    }
  }
  tail->SetLocalEulerAngles({0, 0, 60});  // as an animation turns it
  // The angle set from outside becomes the new rest, so the tail settles at 60 and not back at 30.
  Carry({0, 0, 0}, 5);
  EXPECT_NEAR(DeltaAngle(tail->localEulerAngles().z, 60), 0, 0.1f);
}

TEST_F(SpringBoneTest, OffItHoldsItsPoseAndComesBackOnWithoutAJolt) {
  Carry({2, 0, 0}, 0.25f);
  ASSERT_LT(spring->swingAngle(), -5);
  spring->animate = false;
  const float held = tail->localEulerAngles().z;
  Carry({5, 0, 0}, 1);
  EXPECT_FLOAT_EQ(tail->localEulerAngles().z, held);

  // Moves made while off, or while disabled, would drag it further the same way.
  std::vector<std::function<void()>> comeBack = {[&] { spring->animate = true; },
                                                 [&] {
                                                   spring->SetEnabled(false);
                                                   body->SetPosition(body->position() + Vec3(50, 0, 0));
                                                   spring->SetEnabled(true);
                                                 }};
  for (auto& back : comeBack) {
    // In the first round the spring is still off and must not count this jump. In the second it is
    // on again, so the jump swings it and gives the next check an angle to fall back from.
    body->SetPosition(body->position() + Vec3(50, 0, 0));
    d.Step();
    back();
    float before = std::fabs(spring->swingAngle());
    d.Step();
    // With the hidden moves ignored, the one thing left to do is swing back towards rest, so the
    // angle shrinks in the very next frame.
    EXPECT_LT(std::fabs(spring->swingAngle()), before);
  }
}

}  // namespace
}  // namespace ph::test

namespace ph::test {
namespace {

// A thread of seven points tied at the origin; the test holds its other end.
class RopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject* thread = d.world.CreateObject("Thread");
    // Kept inactive until the points are listed and both ends are in place, so the rope does not
    // start with an unfinished list.
    thread->SetActive(false);
    rope = thread->AddComponent<Rope>();
    for (int i = 0; i < 7; ++i) {
      SceneObject* p = d.world.CreateObject("P" + std::to_string(i), thread);
      p->SetPosition({5 + 0.1f * float(i), 5, 0});  // drawn somewhere else, as templates are
      rope->points.push_back(p);
    }
    // Set after the loop, which would otherwise leave the ends among the other points near (5, 5).
    rope->points.front()->SetPosition({0, 0, 0});
    End()->SetPosition({2, 0, 0});
    thread->SetActive(true);
  }
  SceneObject* End() const { return rope->points.back().get(); }
  SceneObject* At(int i) const { return rope->points[size_t(i)].get(); }
  HeadlessDriver d;
  Rope* rope = nullptr;
};

TEST_F(RopeTest, HangsBetweenItsEndsAtItsLengthAndFollowsTheMovingEnd) {
  d.Step();
  // The first step lays it between its ends, a little longer than the gap.
  EXPECT_NEAR(rope->segmentLength(), 2 * 1.15f / 6, 1e-5);
  // Point 3 is the middle of the seven. It starts on the straight line between the ends, not where
  // it was drawn.
  EXPECT_NEAR(At(3)->position().x, 1, 1e-5);
  EXPECT_NEAR(At(3)->position().y, 0, 1e-5);

  d.StepSeconds(3);
  float sag = At(3)->position().y;
  // The thread is 2.3 long over a gap of 2. Pulled into a sharp V, it could dip by the root of
  // 1.15² - 1, about 0.57, so a curve deeper than 0.3 is within reach.
  EXPECT_LT(sag, -0.3f) << "the middle hangs";
  EXPECT_NEAR(At(3)->position().x, 1, 0.02f);
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(Vec3::Distance(At(i)->position(), At(i + 1)->position()), rope->segmentLength(), 0.01f) << i;
  EXPECT_EQ(At(0)->position(), Vec3(0, 0, 0)) << "the ends stay where they are put";
  EXPECT_EQ(End()->position(), Vec3(2, 0, 0));

  // Carried up and away, the thread goes taut along the way and swings after it.
  for (int i = 0; i < 30; ++i) {
    // Thirty moves take the end from (2, 0) to (3.5, 3), which puts the middle of the straight
    // line at (1.75, 1.5).
    End()->SetPosition(End()->position() + Vec3(0.05f, 0.1f, 0));
    d.Step();
  }
  // The point next to the held end would be at a height of 2.5 on a straight line, five sixths of
  // 3.
  EXPECT_GT(At(5)->position().y, 1.5f);
  // Pulled well past its length (2.3 to 4.6), it runs nearly straight from the tie to the end.
  EXPECT_LT(Vec3::Distance(At(3)->position(), Vec3(1.75f, 1.5f, 0)), 0.3f);
  float before = At(3)->position().x;
  // The end is no longer moved here, so any change in the middle comes from the thread's own
  // motion.
  d.Step(5);
  EXPECT_NE(At(3)->position().x, before) << "still swinging";

  // Paused (a time scale of 0), nothing moves.
  d.world.time.timeScale = 0;
  Vec3 held = At(3)->position();
  // Frames still run, but with no time passing the position must stay exactly equal, not just
  // close.
  d.Step(10);
  EXPECT_EQ(At(3)->position(), held);
}

}  // namespace
}  // namespace ph::test
