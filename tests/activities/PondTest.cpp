/*
 * Plays the pond corner with simulated touches: a net that catches butterflies and rubbish, a
 * bucket it is emptied into, and a rod whose fish goes into a basket. Catches and casts run over
 * several seconds, so the tests steer or tap, wait, and then read where the caught object hangs:
 * under the net's point, the rod's hook, the bucket or the basket. Flags such as isAllowToDrag,
 * animOn and fishOnHook tell which phase has been reached. Several tests continue from the state
 * their earlier steps left, so the waits and their order matter.
 */
#include <gtest/gtest.h>

#include "activities/FishingCatchingScript.h"
#include "activities/SkimmerScript.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/render/SpriteView.h"
#include "tests/activities/LawnFixture.h"

namespace ph::test {
namespace {

// Caches the skimmer, its net and the rod, which stay valid for one test because each test loads
// the scene anew.
class PondTest : public LawnFixture {
 protected:
  void SetUp() override {
    LawnFixture::SetUp();
    // The base set-up has to load the scene before the view can be moved to the pond and the
    // objects found.
    PanTo(-6.1f);
    skimmer = Find("Pond Corner/Skimmer");
    net = skimmer->FindDescendant("Net Head")->GetComponent<SkimmerScript>();
    rod = Find("Pond Corner/Fishing Rod")->GetComponent<FishingCatchingScript>();
  }
  SceneObject* Head() const { return &net->sceneObject(); }
  // Takes the skimmer by its handle and steers the finger, frame by frame, until the net head reaches
  // `target` (which may be moving) or `done` says so; then lifts the finger.
  template <class Done>
  void SteerNetTo(SceneObject* target, Done done, int frames = 240) {
    // The grip lies 1.0 up the skimmer's own axis, turned with it, so it stays on the handle when
    // the skimmer leans.
    Vec3 finger = skimmer->position() + skimmer->rotation() * Vec3{0, 1.0f, 0};
    d.TouchDown(d.ToScreen(finger));
    d.Step();
    // Giving up after `frames` is not reported, so the caller has to check that the catch
    // happened.
    for (int i = 0; i < frames && !done(); ++i) {
      Vec3 step = target->position() - Head()->position();
      float len = step.Length();
      // Caps the finger's speed at 0.4 a frame: a gap of 1.0 is covered in steps of 0.4, 0.4 and
      // 0.2 if the head follows exactly. The test also keeps a zero length out of the division.
      if (len > 0.4f) step = step * (0.4f / len);
      // The gap is measured from the head but added to the finger, so the distance between the two
      // needs no correction, and measuring it anew each frame follows a moving target.
      finger += step;
      d.TouchMove(d.ToScreen(finger));
      d.Step();
    }
    d.TouchUp(d.ToScreen(finger));
    d.StepSeconds(0.1f);
  }
  bool NetHolds() const { return net->point->childCount() > 0; }
  // A tap on the rod's handle, wherever it points now.
  void TapRod() {
    SceneObject& r = rod->sceneObject();
    // The handle point is turned with the rod, which rests at 30 degrees and not upright.
    Tap(r.position() + r.rotation() * Vec3{0, 1.2f, 0});
  }

  SceneObject* skimmer = nullptr;
  SkimmerScript* net = nullptr;
  FishingCatchingScript* rod = nullptr;
};

TEST_F(PondTest, TheNetCatchesAButterflyThatEscapesFiveSecondsLater) {
  SceneObject* butterfly = Find("Pond Corner/Butterflies/Yellow Butterfly");
  EXPECT_FALSE(NetHolds()) << "the net lies empty by the pond";
  // A butterfly's animation being switched off is the sign of the catch, so steering stops there.
  SteerNetTo(butterfly, [&] { return !butterfly->GetComponent<AnimationPlayer>()->enabled(); });
  EXPECT_FALSE(butterfly->GetComponent<AnimationPlayer>()->enabled()) << "it stops flying in the net";
  d.StepSeconds(1.1f);
  ASSERT_EQ(butterfly->parent(), net->point.get());
  EXPECT_EQ(net->item.get(), butterfly);
  EXPECT_EQ(butterfly->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(butterfly->localScale(), Vec3(0.5f, 0.5f, 0.5f));
  // The butterfly's picture sits on its child 0, while the can in the next test has its own
  // SpriteView.
  EXPECT_EQ(butterfly->GetChild(0)->GetComponent<SpriteView>()->sortingLayerName, "Drag_Layer");
  auto* handle = skimmer->GetComponent<Interactable>();
  EXPECT_TRUE(handle->enabled() && handle->isAllowToDrag) << "the skimmer can be taken again";
  EXPECT_EQ(ItemMover::instance->minScaling, 0.6f);

  // Full, the net catches nothing more.
  SceneObject* can = Find("Pond Corner/Rubbish/Can");
  // `done` stays false, so the full net is held to the can for all 60 frames.
  SteerNetTo(
      can, [] { return false; }, 60);
  EXPECT_EQ(can->parent(), Find("Pond Corner/Rubbish"));

  // The waits of 1.1 and 4.0 seconds alone make 5.1, past the five seconds after which the
  // butterfly escapes.
  d.StepSeconds(4.0f);
  EXPECT_EQ(butterfly->parent(), nullptr) << "escaped";
  EXPECT_EQ(butterfly->localScale(), Vec3::One());
  EXPECT_TRUE(butterfly->activeSelf());
  EXPECT_TRUE(butterfly->GetComponent<AnimationPlayer>()->enabled());
  EXPECT_FALSE(NetHolds());
}

TEST_F(PondTest, RubbishIsTippedIntoTheBucketForGood) {
  SceneObject* can = Find("Pond Corner/Rubbish/Can");
  // Here the catch shows in the skimmer being locked against dragging; the lock is lifted again
  // once the can is in the net or the bucket.
  SteerNetTo(can, [&] { return !skimmer->GetComponent<Interactable>()->isAllowToDrag; });
  d.StepSeconds(1.1f);
  ASSERT_EQ(can->parent(), net->point.get());

  // An empty-handed touch of the bucket by anything else is nothing; the net with rubbish tips it in.
  SceneObject* bucket = Find("Pond Corner/Bucket");
  // The head's shape is switched off when emptying starts, which ends the steering.
  SteerNetTo(bucket, [&] { return !Head()->GetComponent<HitShape>()->enabled(); });
  EXPECT_FALSE(skimmer->GetComponent<Interactable>()->isAllowToDrag) << "busy emptying";
  d.StepSeconds(3.3f);
  EXPECT_EQ(can->parent(), Find("Pond Corner/Bucket/Trash"));
  EXPECT_NEAR(can->position().x, bucket->position().x, 1e-4);
  EXPECT_NEAR(can->position().y, bucket->position().y - 0.15f, 1e-4);
  EXPECT_EQ(can->GetComponent<SpriteView>()->sortingLayerName, "Default_Layer");
  EXPECT_EQ(can->GetComponent<SpriteView>()->sortingOrder, 11) << "between the bucket's back and its front";
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/bin.wav"), 1);
  EXPECT_TRUE(Head()->GetComponent<HitShape>()->enabled());
  EXPECT_TRUE(skimmer->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_NEAR(skimmer->eulerAngles().z, 0, 1e-3);

  // It is no longer something to catch.
  EXPECT_EQ(std::count_if(net->itemToCatch.begin(), net->itemToCatch.end(),
                          [&](const Ref<SceneObject>& o) { return o.get() == can; }),
            0);
}

TEST_F(PondTest, AFishIsCaughtAndLaidInTheBasketWhereItStays) {
  TapRod();
  EXPECT_TRUE(rod->stop);
  // At 1.3 seconds the line is out with no fish yet; 1.1 seconds later, at 2.4, the fish is on the
  // hook.
  d.StepSeconds(1.3f);
  EXPECT_TRUE(rod->animOn);
  EXPECT_FALSE(rod->fishOnHook);
  d.StepSeconds(1.1f);
  ASSERT_TRUE(rod->fishOnHook);
  SceneObject* fish = rod->hook->GetChild(0);
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->GetComponent<Interactable>()->arrayOfAreasToCollideWith.size(), 1u);

  // The hanging fish is gripped 0.6 below its pivot.
  Drag(fish->position() + Vec3{0, -0.6f, 0}, Find("Pond Corner/Fish Basket")->position() + Vec3{0, 1.4f, 0});
  d.StepSeconds(0.1f);

  EXPECT_FALSE(rod->fishOnHook) << "taken off the hook";
  d.StepSeconds(0.5f);
  SceneObject* basket = Find("Pond Corner/Fish Basket");
  ASSERT_NE(fish->parent(), nullptr);
  // The fish hangs on an object inside the basket, so the basket is its grandparent.
  EXPECT_EQ(fish->parent()->parent(), basket);
  EXPECT_NEAR(fish->eulerAngles().z, 270, 1e-3) << "lying across the basket";
  EXPECT_FALSE(fish->GetComponent<Interactable>()->isAllowToDrag);
  Vec3 lying = fish->position();
  // At 270 degrees the body that hung below the pivot points to the left, so the grip moves from
  // -y to -x. A grip in the old place could miss the fish and prove nothing.
  Drag(fish->position() + Vec3{-0.5f, 0, 0}, {-6, -4, 0});
  d.StepSeconds(0.5f);
  EXPECT_EQ(fish->position(), lying) << "it stays";
}

TEST_F(PondTest, ReelingInBeforeTheFishBitesCancelsItAndAHangingFishBlocksTheRod) {
  SceneObject& rodObject = rod->sceneObject();
  TapRod();
  d.StepSeconds(1.3f);
  ASSERT_TRUE(rod->animOn);
  TapRod();  // within the second: reeled in
  // With the 1.3 seconds before, this passes the 2.5 seconds that suffice for a bite in the second
  // cast, so a fish that was not cancelled would be on the hook.
  d.StepSeconds(2.0f);
  EXPECT_FALSE(rod->animOn);
  EXPECT_EQ(rod->hook->childCount(), 0) << "no fish came";
  EXPECT_NEAR(rodObject.eulerAngles().z, 30, 1e-3);

  TapRod();
  d.StepSeconds(2.5f);
  ASSERT_TRUE(rod->fishOnHook);
  TapRod();
  d.StepSeconds(1.0f);
  EXPECT_FALSE(rod->animOn) << "reeled in, with the fish";
  EXPECT_EQ(rod->hook->childCount(), 1);
  TapRod();
  // `stop` turned true at once on the first cast of the fish test; here it stays false, so the tap
  // was ignored.
  EXPECT_FALSE(rod->stop) << "the fish must come off first";
  d.StepSeconds(1.0f);
  EXPECT_FALSE(rod->animOn);
  EXPECT_NEAR(rodObject.eulerAngles().z, 30, 1e-3);
}

// Something drifting into the net while the player carries something else: the carried item stays in hand.
TEST_F(PondTest, ACatchTakesOnlyTheSkimmerFromTheFinger) {
  SceneObject* can = Find("Pond Corner/Rubbish/Can");
  SceneObject* bucket = d.world.Find("Water Bucket");
  // Moves the bucket into the view at the pond so that the finger can reach it.
  bucket->SetPosition({-1.0f, -4.6f, 0});
  d.Step(2);
  Vec3 grip = bucket->position() + Vec3{0, 0.6f, 0};
  d.TouchDown(d.ToScreen(grip));
  d.Step(2);
  ASSERT_EQ(ItemMover::selectedItem.get(), bucket);
  // Setting the can on the net head causes a catch while the finger holds the bucket and the
  // skimmer lies still.
  can->SetPosition(Head()->position());
  d.Step(2);
  EXPECT_EQ(ItemMover::selectedItem.get(), bucket) << "still in the hand";
  d.StepSeconds(1.1f);
  // The catch runs to its end although the finger stays down on the bucket throughout.
  EXPECT_EQ(can->parent(), net->point.get());
  d.TouchUp(d.ToScreen(grip));
  d.StepSeconds(0.1f);
}

}  // namespace
}  // namespace ph::test
