#include "activities/CleaningCollision.h"
#include "activities/CleaningHandler.h"
#include "core/SoundManager.h"
#include "platform/render/SpriteView.h"
#include "progress/GameManager.h"
#include "tests/activities/ActivityRoom.h"
#include "tests/activities/Rooms.h"

namespace ph::test {
namespace {

class CleaningTest : public ActivityRoom {
 protected:
  void SetUp() override {
    ActivityRoom::SetUp();
    LoadRoom("4. Washroom Scene");
  }

  // Where a tool's pivot goes so that its cleaning shape (at `head` above the pivot, at the depth scale of
  // that height) sits at `at`.
  static Vec3 PivotFor(Vec3 at, float head) {
    float scale = at.y - head * 0.4f >= 0 ? 0.4f : 1.0f;
    return {at.x, at.y - head * scale, 0};
  }
  // Holds `tool` by `grip` (above its pivot) and moves its cleaning shape in and out of `mess` `strokes` times,
  // from `away` to the side the tool comes from; the finger stays down. With `over`, the tool is lifted on
  // its way there, above what lies between.
  void Strokes(SceneObject* tool, float grip, float head, SceneObject* mess, int strokes, float away = 3,
               bool over = false) {
    Vec3 start = tool->position();
    Vec3 in = PivotFor(mess->position(), head);
    Vec3 out = in + Vec3{start.x < in.x ? -away : away, 0, 0};
    Down(start + Vec3{0, grip, 0});
    if (over) {
      MoveTo(finger_ + Vec3{0, 3, 0}, 4);
      MoveTo(finger_ + Vec3{out.x - start.x, 0, 0}, 6);
    }
    MoveTo(start + Vec3{0, grip, 0} + (out - start), 4);
    for (int i = 0; i < strokes; ++i) {
      MoveTo(finger_ + (in - out), 4);
      MoveTo(finger_ + (out - in), 4);
    }
  }
  int LoopPlays(const std::string& clip) const { return d.sound.Count("play", clip); }
  bool LoopPlaying() const {
    SoundPlayer* loop = SoundManager::instance->loopSource;
    return loop->clip && loop->isPlaying();
  }
};

TEST_F(CleaningTest, TheMopShrinksAPuddleStrokeByStrokeAndTenStrokesCleanIt) {
  SceneObject* mop = Find("Mop");
  SceneObject* puddle = Find("Wet Floor/Puddle");
  SceneObject* marker = Find("Wet Floor/Marker");
  auto* tool = mop->GetComponent<CleaningHandler>();
  Look(5);

  Strokes(mop, 2.5f, 0.44f, puddle, 1);
  EXPECT_TRUE(marker->activeSelf()) << "held: the marker over the puddle lights";
  EXPECT_NEAR(puddle->localScale().x, 0.9f, 1e-5);
  EXPECT_NEAR(puddle->localScale().y, 0.9f, 1e-5);
  EXPECT_EQ(puddle->localScale().z, 1);
  EXPECT_EQ(LoopPlays("sounds/mop_squelch.wav"), 1);
  EXPECT_FALSE(LoopPlaying()) << "out of the puddle again";
  EXPECT_FALSE(GameManager::doOnce);

  Up(finger_);
  Seconds(0.1f);
  EXPECT_FALSE(marker->activeSelf()) << "let go: the marker goes out";
  Strokes(mop, 2.5f, 0.44f, puddle, 8);
  EXPECT_NEAR(puddle->localScale().x, 0.1f, 1e-5);
  EXPECT_TRUE(puddle->GetComponent<HitShape>()->enabled());

  Strokes(mop, 2.5f, 0.44f, puddle, 1);  // the tenth: just below 0
  EXPECT_LT(puddle->localScale().x, 0);
  EXPECT_FALSE(puddle->GetComponent<HitShape>()->enabled());
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_TRUE(tool->cleaningIndicators.empty());
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/sparkle.wav"), 1);
  EXPECT_TRUE(Get<ParticleEffect>("Wet Floor/Clean Sparkle")->isPlaying());
  EXPECT_EQ(Find("Wet Floor/Clean Sparkle")->position(), puddle->position());

  Vec3 gone = puddle->localScale();
  Strokes(mop, 2.5f, 0.44f, puddle, 2);
  EXPECT_EQ(puddle->localScale(), gone) << "a clean floor takes no more strokes";
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/sparkle.wav"), 1);
  Up(finger_);
}

TEST_F(CleaningTest, TheBrushFadesTheCobwebAndTheSpongeFoamsOnDirtThatStays) {
  SceneObject* web = Find("Cobweb");
  SceneObject* brush = Find("Brush");
  Look(10);
  Strokes(brush, 2.5f, 3.36f, web, 3);
  EXPECT_NEAR(web->GetComponent<SpriteView>()->color.a, 0.7f, 1e-5);
  EXPECT_TRUE(d.log.Contains("web"));
  EXPECT_EQ(LoopPlays("sounds/brush_scrub.wav"), 3);
  Up(finger_);
  Seconds(0.6f);  // it falls to the floor
  Strokes(brush, 2.5f, 3.36f, web, 7);
  Up(finger_);
  Seconds(0.1f);
  EXPECT_LE(web->GetComponent<SpriteView>()->color.a, 0);
  EXPECT_FALSE(web->GetComponent<HitShape>()->enabled());
  EXPECT_TRUE(brush->GetComponent<CleaningHandler>()->cleaningIndicators.empty());

  SceneObject* dirt = Find("Dirt");
  SceneObject* sponge = Find("Sponge");
  auto* foam = Get<ParticleEffect>("Dirt/Foam");
  Look(-5);
  Strokes(sponge, 0.4f, 0.32f, dirt, 0);
  MoveTo(finger_ + Vec3{-3, 0, 0}, 4);  // in
  EXPECT_TRUE(foam->isEmitting());
  EXPECT_TRUE(LoopPlaying());
  EXPECT_TRUE(GameManager::doOnce);
  MoveTo(finger_ + Vec3{3, 0, 0}, 4);  // out
  EXPECT_FALSE(foam->isEmitting());
  EXPECT_FALSE(LoopPlaying());
  EXPECT_FALSE(GameManager::doOnce);
  for (int i = 0; i < 12; ++i) {
    MoveTo(finger_ + Vec3{-3, 0, 0}, 3);
    MoveTo(finger_ + Vec3{3, 0, 0}, 3);
  }
  Up(finger_);
  EXPECT_EQ(dirt->localScale(), Vec3(1, 1, 1)) << "dirt is never gone";
  EXPECT_TRUE(dirt->GetComponent<HitShape>()->enabled());
  EXPECT_EQ(LoopPlays("sounds/sponge_foam.wav"), 13);
}

TEST_F(CleaningTest, AToolOnTheWrongMessDoesNothingButLogTheTag) {
  SceneObject* dirt = Find("Dirt");
  SceneObject* puddle = Find("Wet Floor/Puddle");
  Look(1.5f);
  Strokes(Find("Sponge"), 0.4f, 0.32f, puddle, 2);
  Up(finger_);
  Seconds(0.1f);
  Strokes(Find("Mop"), 2.5f, 0.44f, dirt, 2, 3, true);
  Up(finger_);
  EXPECT_EQ(dirt->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(puddle->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(d.sound.Count("play", "sounds/mop_squelch.wav"), 0);
  EXPECT_EQ(d.sound.Count("play", "sounds/sponge_foam.wav"), 0);
  EXPECT_FALSE(Get<ParticleEffect>("Dirt/Foam")->isEmitting());
}

TEST_F(CleaningTest, HoldingAToolLightsOnlyItsOwnMarkers) {
  Look(6);
  Down(Find("Brush")->position() + Vec3{0, 2, 0});
  EXPECT_TRUE(Find("Cobweb/Marker")->activeSelf());
  EXPECT_FALSE(Find("Dirt/Marker")->activeSelf());
  EXPECT_FALSE(Find("Wet Floor/Marker")->activeSelf());
  EXPECT_FALSE(Find("Washbasin/Puddle Marker")->activeSelf()) << "no puddle under the basin yet";
  Up(finger_);
  EXPECT_FALSE(Find("Cobweb/Marker")->activeSelf());
}

// A tool let go in the middle of a stroke ends it: the loop and the foam stop, the shared flag is clear, and
// the next stroke starts them again.
TEST_F(CleaningTest, AToolDroppedMidStrokeStopsItsSoundAndFoam) {
  SceneObject* sponge = Find("Sponge");
  auto* foam = Get<ParticleEffect>("Dirt/Foam");
  Look(-5);
  Strokes(sponge, 0.4f, 0.32f, Find("Dirt"), 0);
  MoveTo(finger_ + Vec3{-3, 0, 0}, 4);
  ASSERT_TRUE(foam->isEmitting());
  Up(finger_);
  Seconds(0.2f);
  EXPECT_FALSE(foam->isEmitting());
  EXPECT_FALSE(LoopPlaying());
  EXPECT_FALSE(GameManager::doOnce);
  EXPECT_TRUE(Find("Dirt")->GetComponent<HitShape>()->OverlapPoint(Find("Sponge/sponge")->position().xy()))
      << "the sponge lies in the dirt";

  Down(sponge->position() + Vec3{0, 0.4f, 0});
  MoveTo(finger_ + Vec3{3, 0, 0}, 4);
  MoveTo(finger_ + Vec3{-3, 0, 0}, 4);
  EXPECT_TRUE(foam->isEmitting());
  EXPECT_TRUE(LoopPlaying());
  Up(finger_);
}

// Leaving the room while a tool scrubs leaves nothing behind for the next visit: the first stroke there
// starts the loop again.
TEST_F(CleaningTest, LeavingTheRoomMidStrokeLeavesTheLoopFlagClear) {
  Look(-5);
  Strokes(Find("Sponge"), 0.4f, 0.32f, Find("Dirt"), 0);
  MoveTo(finger_ + Vec3{-3, 0, 0}, 4);
  ASSERT_TRUE(GameManager::doOnce);
  Leave();
  Up(finger_);
  EXPECT_FALSE(GameManager::doOnce);

  Visit();
  Look(-5);
  int before = d.sound.Count("play", "sounds/sponge_foam.wav");
  Strokes(Find("Sponge"), 0.4f, 0.32f, Find("Dirt"), 1);
  EXPECT_EQ(d.sound.Count("play", "sounds/sponge_foam.wav"), before + 1);
  Up(finger_);
}

}  // namespace
}  // namespace ph::test
