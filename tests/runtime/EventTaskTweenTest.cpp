/*
 * Checks the handlers of an Event, coroutine tasks run by a component, and tweens on scene
 * objects. The task and tween tests drive a headless world whose step is 0.1 s, so a wait of 0.3 s
 * is counted as three steps. Tasks are started on a Probe and end when its object goes inactive or
 * is destroyed; a tween ends with its object as well. Lines collects what ran, in order, so the
 * expected lists read as traces.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/SpriteView.h"
#include "platform/tween/TweenManager.h"
#include "tests/runtime/TestComponents.h"

namespace ph::test {
namespace {

using Lines = std::vector<std::string>;

std::string Tagged(const char* tag, int v) {
  std::string s = tag;
  s += std::to_string(v);
  return s;
}

// The first Invoke still reaches B, removed during it, but not C, added during it. The second
// reaches A and that C, while the further C that A adds this time is not heard in it.
TEST(EventTest, ChangesDuringDeliveryApplyFromTheNextDelivery) {
  Event<int> ev;
  Lines calls;
  int keyB = 0;
  ev.Add([&](int v) {
    calls.push_back(Tagged("a", v));
    ev.Remove(keyB);  // B still hears this delivery
    ev.Add([&](int w) { calls.push_back(Tagged("c", w)); });
  });
  keyB = ev.Add([&](int v) { calls.push_back(Tagged("b", v)); });
  ev.Invoke(1);
  EXPECT_EQ(calls, (Lines{"a1", "b1"}));
  calls.clear();
  ev.Invoke(2);
  EXPECT_EQ(calls, (Lines{"a2", "c2"}));
}

TEST(EventTest, RemoveByOwnerDropsOnlyItsFirstHandler) {
  Event<> ev;
  // Adding 1 and 10 tells the handlers apart: a total of 10 means that the first was dropped and
  // the second ran.
  int owner = 0, n = 0;
  ev.Add([&] { n += 1; }, &owner);
  ev.Add([&] { n += 10; }, &owner);
  ev.Remove(&owner);
  ev.Invoke();
  EXPECT_EQ(n, 10);
  ev.RemoveAll(&owner);
  EXPECT_FALSE(ev.HasSubscribers());
}

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    obj = d.world.CreateObject("Owner");
    probe = obj->AddComponent<Probe>();
    d.Step();
  }
  HeadlessDriver d{0.1f};
  SceneObject* obj = nullptr;
  Probe* probe = nullptr;
};

// The list is held by reference, so it has to outlive the task, which writes to it over several
// steps.
TimedTask Steps(Lines& out, double game, double real) {
  out.push_back("begin");
  co_await NextFrame();
  out.push_back("next frame");
  co_await WaitSeconds(game);
  out.push_back("game wait over");
  co_await WaitRealSeconds(real);
  out.push_back("real wait over");
}

TEST_F(TaskTest, RunsToItsFirstWaitAtOnceThenResumesInLaterFrames) {
  Lines out;
  probe->StartTask(Steps(out, 0.3, 0.2));
  EXPECT_EQ(out, (Lines{"begin"}));
  d.Step();
  EXPECT_EQ(out, (Lines{"begin", "next frame"}));
  // The 0.3 s wait began in the step just made, so two more steps bring nothing and the third ends
  // it. The real wait of 0.2 s then takes two.
  d.Step(2);
  EXPECT_EQ(out.size(), 2u);
  d.Step();
  EXPECT_EQ(out.back(), "game wait over");
  d.Step(2);
  EXPECT_EQ(out.back(), "real wait over");
  EXPECT_EQ(probe->RunningTaskCount(), 0u);
}

TEST_F(TaskTest, TimeScaleZeroHoldsGameWaitsButNotRealWaits) {
  Lines game, real;
  // The list is a parameter and not a capture: a coroutine keeps its parameters in its own frame,
  // while captures stay in the lambda object.
  auto gameTask = [](Lines& o) -> TimedTask {
    co_await WaitSeconds(0.2);
    o.push_back("done");
  };
  auto realTask = [](Lines& o) -> TimedTask {
    co_await WaitRealSeconds(0.2);
    o.push_back("done");
  };
  probe->StartTask(gameTask(game));
  probe->StartTask(realTask(real));
  d.world.time.timeScale = 0;
  d.Step(10);
  EXPECT_TRUE(game.empty());
  EXPECT_EQ(real, (Lines{"done"}));
  d.world.time.timeScale = 1;
  d.Step(2);
  EXPECT_EQ(game, (Lines{"done"}));
}

TEST_F(TaskTest, StoppingAndEndingWithTheObject) {
  Lines out;
  auto forever = [](Lines& o) -> TimedTask {
    for (;;) {
      co_await NextFrame();
      o.push_back("tick");
    }
  };
  probe->StartTask(forever(out));
  d.Step(2);
  EXPECT_EQ(out.size(), 2u);
  probe->StopAllTasks();
  d.Step(2);
  EXPECT_EQ(out.size(), 2u);

  probe->StartTask(forever(out));
  obj->SetActive(false);  // tasks end when the object goes inactive
  // Making the object active again does not revive the task, so the count stays at 2.
  obj->SetActive(true);
  d.Step(2);
  EXPECT_EQ(out.size(), 2u);

  probe->StartTask(forever(out));
  d.Step();
  d.world.Destroy(obj);
  d.Step(3);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_EQ(d.world.tasks.Count(), 0u);
}

TEST_F(TaskTest, ATaskCanStopItsOwnBehavioursTasksAndStartAFreshRun) {
  int runs = 0;
  // The lambda is held in a variable that outlives its runs, because each run reads the captures
  // after its wait. Runs 1 and 2 each start another and run 3 does not, so ten steps are ample.
  std::function<TimedTask()> again = [&]() -> TimedTask {
    ++runs;
    co_await WaitSeconds(0.1);
    probe->StopAllTasks();  // itself included; it still finishes this step
    if (runs < 3) probe->StartTask(again());
  };
  probe->StartTask(again());
  d.Step(10);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(probe->RunningTaskCount(), 0u);
}

class TweenTest : public ::testing::Test {
 protected:
  HeadlessDriver d{0.1f};
};

TEST_F(TweenTest, MoveReachesItsTargetExactlyAndThenCompletesOnce) {
  SceneObject* o = d.world.CreateObject("Mover");
  int done = 0;
  MotionTween::Move(*o, {2, 4, 0}, 0.5f).OnComplete([&] { ++done; });
  d.Step(2);
  Vec3 p = o->position();
  EXPECT_GT(p.x, 0.8f * 2 * 0.4f);  // eases out: ahead of linear
  EXPECT_LT(p.x, 2.0f);
  d.Step(3);
  // Five steps make up the 0.5 s, and the end is the target itself, compared without a tolerance.
  EXPECT_EQ(o->position(), Vec3(2, 4, 0));
  EXPECT_EQ(done, 1);
  d.Step(3);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, PausedTweensStopWhereTheyAreAndNeverComplete) {
  SceneObject* o = d.world.CreateObject("Mover");
  bool done = false;
  MotionTween::MoveX(*o, 10, 1.0f).OnComplete([&] { done = true; });
  MotionTween::Scale(*o, 3.0f, 1.0f);
  d.Step(3);
  MotionTween::PauseAll(*o);
  Vec3 p = o->position(), s = o->localScale();
  // Two seconds, well past the 0.7 s that the tweens had left.
  d.Step(20);
  EXPECT_EQ(o->position(), p);
  EXPECT_EQ(o->localScale(), s);
  EXPECT_FALSE(done);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensAndDestroyEndsThem) {
  SceneObject* o = d.world.CreateObject("Mover");
  bool done = false;
  MotionTween::Move(*o, {1, 0, 0}, 0.2f).OnComplete([&] { done = true; });
  d.world.time.timeScale = 0;
  d.Step(10);
  EXPECT_EQ(o->position(), Vec3(0, 0, 0));
  d.world.time.timeScale = 1;
  d.world.Destroy(o);
  d.Step(5);
  EXPECT_FALSE(done);
  EXPECT_EQ(TweenManager::Of(d.world).Count(), 0u);
}

TEST_F(TweenTest, RotationsGoTheShortWayOrAddWholeTurns) {
  SceneObject* o = d.world.CreateObject("Spinner");
  o->SetEulerAngles({0, 0, 350});
  // From 350 to 10 the short way is 20 degrees forward, so halfway through the time z may lie on
  // either side of 0.
  MotionTween::Rotate(*o, {0, 0, 10}, 0.4f);
  d.Step(2);
  float z = o->eulerAngles().z;
  EXPECT_TRUE(z > 350 || z < 10) << z;  // through 0, not back through 180
  d.Step(3);
  EXPECT_NEAR(o->eulerAngles().z, 10, 1e-3);

  float seen = 0;
  MotionTween::RotateAdd(*o, -720, {0, 0, 1}, 1.0f);
  MotionTween::Custom(*o, 1.0f, [&](float) { seen += 1; });
  d.Step(5);
  EXPECT_GT(seen, 0);
  d.Step(6);
  EXPECT_NEAR(o->eulerAngles().z, 10, 1e-2);  // two whole turns later, same angle
}

TEST_F(TweenTest, FadeChangesOnlyAlpha) {
  SceneObject* o = d.world.CreateObject("Sprite");
  auto* v = o->AddComponent<SpriteView>();
  v->color = {0.2f, 0.4f, 0.6f, 1};
  MotionTween::Fade(*v, 0, 0.3f);
  // Four steps make 0.4 s, past the end of the 0.3 s fade, so alpha has reached 0.
  d.Step(4);
  EXPECT_EQ(v->color, Color(0.2f, 0.4f, 0.6f, 0));
}

}  // namespace
}  // namespace ph::test
