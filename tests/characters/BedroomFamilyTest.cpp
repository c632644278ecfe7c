/*
 * Touches are played on the shipped bedroom and the tests check how the family stands, sleeps,
 * sits, dresses, holds things and eats. The helpers build on each other: `Find` locates an object,
 * `Part` searches inside one character, and `Walk` and `DragFromTo` turn world points into a touch
 * drag and wait for it to settle. Screen points depend on where the view is, so the tests that use
 * the bed, the stool or the girl's hand pan right first. Most results are read from an object's
 * parent, since being seated, held or hung up means being a child of that place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "characters/AttacherObjects.h"
#include "characters/CharacterManager.h"
#include "characters/ThreadRenderer.h"
#include "core/PlacingObjectData.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/SpriteView.h"
#include "progress/GameManager.h"

namespace ph::test {
namespace {

// The family in the shipped bedroom, played with real touches.
class BedroomFamilyTest : public ::testing::Test {
 protected:
  // The asset root is shared by the process; it has to be set before the scene loads, and
  // `TearDown` puts it back for later tests.
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
    d.Step(2);
  }
  void TearDown() override { Assets::SetRoot("assets"); }

  // By path from the room's roots, or by name wherever it went.
  SceneObject* Find(const std::string& path) {
    // A character or toy gets a new parent when it is seated or held, and its old path then no
    // longer finds it. The search by name covers that: `Girl` is found even when she lies under
    // `Sleeper`.
    SceneObject* o = d.world.FindByPath(path);
    return o ? o : d.world.Find(path, true);
  }
  CharacterManager* Who(const std::string& name) { return Find(name)->GetComponent<CharacterManager>(); }
  // The members of the family share part names such as `LeftHand`, so the search stays within one
  // character. The first match wins, and the result is null if there is none.
  SceneObject* Part(const std::string& who, const std::string& name) {
    SceneObject* found = nullptr;
    Find(who)->ForEachInHierarchy([&](SceneObject& o) {
      if (!found && o.name == name) found = &o;
    });
    return found;
  }
  int Order(const std::string& who, const std::string& part) {
    return Part(who, part)->GetComponent<SkinnedSpriteView>()->sortingOrder;
  }
  // The view to the right wall, where the bed is.
  void PanRight() {
    // Given in screen pixels: pulling the room 1120 pixels to the left moves the view to the
    // right.
    d.Drag({1200, 612}, {80, 612}, 6);
    d.Step(5);
  }
  // Takes `from` (a point on what is dragged) to `to` and waits until whatever it started has settled.
  void DragFromTo(Vec3 from, Vec3 to) {
    // Both ends are converted to screen points before the touch begins, so they belong to the view
    // as it is at that moment.
    d.Drag(d.ToScreen(from), d.ToScreen(to), 8);
    d.StepSeconds(0.8f);
  }
  // Drags a character by its chest so that its feet land at `feet`.
  void Walk(const std::string& who, Vec3 feet) {
    // The offset is added at both ends and cancels out: for feet at (11.4, -1) the touch is
    // released at (11.4, 0.1).
    Vec3 chest{0, 1.1f, 0};
    DragFromTo(Find(who)->position() + chest, feet + chest);
  }

  HeadlessDriver d;
};

TEST_F(BedroomFamilyTest, FourOfTheFamilyStandInTheRoomAtTheirDepthsInTheirOwnClothes) {
  // `dress` and `pants` are the outfit numbers each one starts with, and `y` is the height of the
  // feet, from which the expected sorting order is worked out.
  struct Case {
    const char* who;
    float y;
    int dress, pants;
  };
  for (const Case& c :
       {Case{"Mum", -3.0f, 1, 0}, Case{"Girl", -3.3f, 0, 1}, Case{"Boy", -3.8f, 2, 0}, Case{"Baby", -4.3f, 3, 1}}) {
    SCOPED_TRACE(c.who);
    CharacterManager* cm = Who(c.who);
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->sceneObject().tag, "Character");
    EXPECT_EQ(cm->currentDressNumber, c.dress);
    EXPECT_EQ(cm->currentPantNumber, c.pants);
    EXPECT_EQ(cm->arrayOfHands[0].get(), Part(c.who, "LeftHand"));
    EXPECT_EQ(cm->arrayOfHands[1].get(), Part(c.who, "RightHand"));
    EXPECT_EQ(cm->arrayOfBodyParts.size(), 3u) << "two hands and a mouth";
    // The order follows from the feet: for Mum at y = -3 the depth value is 800, which gives 800 *
    // 42 + 10 = 33610.
    EXPECT_EQ(cm->GetLowesetSortingOrder(), Interactable::DepthValue(c.y) * 42 + 10);
    EXPECT_EQ(cm->sceneObject().GetChild(2)->name, "Lock") << "the drawer's lock marker is the third child";
    EXPECT_EQ(cm->sceneObject().GetComponent<AnimationPlayer>()->currentState(), "Idle");
  }
}

TEST_F(BedroomFamilyTest, TheGirlGoesToBedAndTheFullBedLetsTheBoyFallToTheFloor) {
  PanRight();
  Walk("Girl", {11.4f, -1.0f, 0});
  SceneObject* sleeper = Find("Bed/bedPlacingAreaForSleeping/Sleeper");
  EXPECT_EQ(Find("Girl")->parent(), sleeper);
  EXPECT_NEAR(Find("Girl")->position().x, 11.4f, 1e-3);
  EXPECT_TRUE(GameManager::characterOnBed);
  EXPECT_EQ(Who("Girl")->sceneObject().GetComponent<AnimationPlayer>()->currentState(), "SleepingAnimation");
  EXPECT_TRUE(Part("Girl", "Eyes_Closed")->activeSelf());
  EXPECT_EQ(Order("Girl", "RightArm_2"), Who("Girl")->GetLowesetSortingOrder()) << "the right arm lies behind";
  // Even the girl's frontmost part has to be below the blanket, so that it covers her.
  EXPECT_LT(Who("Girl")->GetHighestSortingOrder(), Find("Bed/Blanket")->GetComponent<SpriteView>()->sortingOrder);

  // The girl still has the bed's place, so the boy, dropped at almost the same spot, must end on
  // the floor line at y = -2.
  Walk("Boy", {11, -1.0f, 0});
  EXPECT_EQ(Find("Boy")->parent(), nullptr);
  EXPECT_NEAR(Find("Boy")->position().y, -2, 1e-3);

  // Taking her out has to clear the shared flag as well as the parent and the sleeping animation.
  Walk("Girl", {9, -3.5f, 0});
  EXPECT_EQ(Find("Girl")->parent(), nullptr);
  EXPECT_FALSE(GameManager::characterOnBed);
  EXPECT_EQ(Who("Girl")->sceneObject().GetComponent<AnimationPlayer>()->currentState(), "Idle");
}

TEST_F(BedroomFamilyTest, TheBabySitsOnTheStoolAndMumOnTheSofaWhoseSeatIsThenTaken) {
  Walk("Mum", {-1.35f, -0.5f, 0});
  EXPECT_EQ(Find("Mum")->parent(), Find("Sofa/Left/Seat/Point"));
  EXPECT_EQ(Who("Mum")->sceneObject().GetComponent<AnimationPlayer>()->currentState(), "SittingAnimation");
  d.Step(2);  // the sofa looks at one seat group a frame
  EXPECT_FALSE(Find("Sofa/Left/Seat")->GetComponent<PlacingObjectData>()->enabled());
  // A taken seat loses both its placing data and its touch shape, while the right seat stays open.
  EXPECT_FALSE(Find("Sofa/Left/Seat")->GetComponent<HitShape>()->enabled());
  EXPECT_TRUE(Find("Sofa/Right/Seat")->GetComponent<PlacingObjectData>()->enabled());

  PanRight();
  Walk("Baby", {3.9f, -0.8f, 0});
  EXPECT_EQ(Find("Baby")->parent(), Find("Stool/Seat/Point"));
  EXPECT_EQ(Who("Baby")->sceneObject().GetComponent<AnimationPlayer>()->currentState(), "SittingAnimation");
}

TEST_F(BedroomFamilyTest, AGarmentDressesMumAndGoesBackToItsHangerAsOneDroppedOnTheFloorDoes) {
  SceneObject* stripes = Find("Garment Rack/Hanger 3/Dress 2");
  // Kept before the drag, because the garment has to return to exactly this position and the
  // second drag starts from it.
  Vec3 home = stripes->position();
  DragFromTo(home, {-6.3f, -1.5f, 0});
  CharacterManager* mum = Who("Mum");
  EXPECT_EQ(mum->currentDressNumber, 2);
  // Exactly one of the four dresses may be active, the one with the garment's number.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mum->arrayOfDress[size_t(i)]->activeSelf(), i == 2) << i;
  EXPECT_EQ(stripes->parent(), Find("Garment Rack/Hanger 3"));
  EXPECT_EQ(stripes->GetSiblingIndex(), 0);
  EXPECT_EQ(stripes->position(), home);

  // Picked up at `home` again, which works only if the first drag really brought it back; this
  // time it is dropped on the bare floor.
  DragFromTo(home, {-2, -3.5f, 0});
  EXPECT_EQ(stripes->parent(), Find("Garment Rack/Hanger 3"));
  EXPECT_EQ(stripes->position(), home);
}

TEST_F(BedroomFamilyTest, MumHoldsTheBallAndCarriesIt) {
  DragFromTo({-5, -4.0f, 0}, {-5.98f, -1.64f, 0});
  // Looked up once and compared by pointer, so the second check shows that the ball stayed in the
  // same hand during the walk.
  SceneObject* grip = Part("Mum", "LeftHand")->GetChild(0);
  ASSERT_EQ(Find("Ball")->parent(), grip);
  Walk("Mum", {-3, -3.5f, 0});
  EXPECT_EQ(Find("Ball")->parent(), grip);
  EXPECT_NEAR(Find("Ball")->position().x, grip->position().x, 1e-3);
}

TEST_F(BedroomFamilyTest, MumEatsTheAppleAndItGoesBackToTheTable) {
  SceneObject* apple = Find("Table/Apple");
  Vec3 home = apple->position();
  // The apple is held 0.3 above its origin and the target is raised by as much, so its origin
  // arrives at the mouth.
  DragFromTo(home + Vec3{0, 0.3f, 0}, Part("Mum", "MouthArea")->position() + Vec3{0, 0.3f, 0});
  EXPECT_EQ(apple->parent(), Find("Table"));
  EXPECT_EQ(apple->position(), home);
  // An apple that never moved would pass the two checks above; the log line shows that it did
  // reach an area.
  EXPECT_TRUE(d.log.Contains("Object is dragged inside an area"));
}

// The head hangs on a spring: carried across the room it swings behind, then settles.
TEST_F(BedroomFamilyTest, CarriedAcrossTheHeadSwingsAndSettles) {
  auto* spring = Part("Mum", "Head")->GetComponent<SpringBone>();
  ASSERT_NE(spring, nullptr);
  Vec3 chest = Find("Mum")->position() + Vec3{0, 1.1f, 0};
  // The touch is moved by hand instead of through `Drag`, so that the swing can be read after each
  // frame. Ten moves of 0.4 carry her 4 units.
  d.TouchDown(d.ToScreen(chest));
  d.Step();
  // The largest swing to either side, because the angle at the end of the drag may already be
  // smaller.
  float most = 0;
  for (int i = 1; i <= 10; ++i) {
    d.TouchMove(d.ToScreen(chest + Vec3{0.4f * float(i), 0, 0}));
    d.Step();
    most = std::max(most, std::fabs(spring->swingAngle()));
  }
  EXPECT_GT(most, 1.0f);
  d.TouchUp(d.ToScreen(chest + Vec3{4, 0, 0}));
  d.StepSeconds(3);
  EXPECT_LT(std::fabs(spring->swingAngle()), 0.5f);
}

TEST_F(BedroomFamilyTest, ThePinkBalloonSlidesBackUnlessAHandTakesItAndItsThreadFollows) {
  SceneObject* balloon = Find("Balloons/Pink Balloon");
  auto* attacher = balloon->GetComponent<AttacherObjects>();
  Vec3 home = balloon->position();
  // Let go in open air, away from any hand: position and sorting order must both return to what
  // they were.
  DragFromTo(home + Vec3{0, 1.8f, 0}, {2, 1.5f, 0});
  EXPECT_EQ(balloon->position(), home);
  EXPECT_EQ(balloon->GetComponent<SpriteView>()->sortingOrder, attacher->initSortingOrder);

  PanRight();
  SceneObject* grip = Part("Girl", "LeftHand")->GetChild(0);
  // The balloon is held 1.8 above its origin, and the same offset at the target brings that origin
  // to the girl's grip.
  DragFromTo(balloon->position() + Vec3{0, 1.8f, 0}, grip->position() + Vec3{0, 1.8f, 0});
  EXPECT_EQ(balloon->parent(), grip);
  d.Step();
  // Guards the dereference below; the thread's end must lie at the grip one frame after the
  // balloon was taken.
  ASSERT_TRUE(attacher->endPoint);
  EXPECT_NEAR(attacher->endPoint->position().x, grip->position().x, 1e-3);
  EXPECT_EQ(d.world.FindObjectsOfType<ThreadRenderer>().size(), 2u) << "the pink balloon's and the blue one's";
}

TEST_F(BedroomFamilyTest, TheWaveBringsTheLeftArmInFrontOnceAndLetsGoAtItsEnd) {
  CharacterManager* girl = Who("Girl");
  // Read before the animation starts, since bringing the arm forward raises this very value.
  int highest = girl->GetHighestSortingOrder();
  girl->sceneObject().GetComponent<AnimationPlayer>()->Play("ArmRaise");
  d.Step();
  EXPECT_EQ(Order("Girl", "LeftArm_2"), highest + 1);
  EXPECT_TRUE(girl->stopAnimationEvent);
  d.StepSeconds(2.1f);
  EXPECT_FALSE(girl->stopAnimationEvent);
  // Still one above the old highest: had the arm been moved forward again during the wave, it
  // would be higher.
  EXPECT_EQ(Order("Girl", "LeftArm_2"), highest + 1);
}

}  // namespace
}  // namespace ph::test
