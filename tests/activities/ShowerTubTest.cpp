#include <gtest/gtest.h>

#include "activities/TubHandler.h"
#include "activities/showerScript.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/PlacingObjectData.h"
#include "platform/assets/Assets.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/tween/MotionTween.h"
#include "progress/GameManager.h"

namespace ph::test {
namespace {

// The shipped washroom's shower corner, played with real taps and drags. The corner stands at (1, -3.2): the hot
// knob at (0.2, 1.5), the cold one at (1.8, 1.5), the lever at (1, 0.6); the tub spans x -2.2..4.2.
class ShowerTubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("4. Washroom Scene"));
    d.StepSeconds(0.3f);  // the room's first visit settles its shelves' things
    Tap({1, 3.5f, 0});  // the shower curtain, drawn shut on every visit
    d.StepSeconds(1);
    shower = d.world.FindObjectOfType<showerScript>();
    ASSERT_NE(shower, nullptr);
  }
  void TearDown() override { Assets::SetRoot("assets"); }

  void Tap(Vec3 p) { d.Tap(d.ToScreen(p)); }
  void TapHot() { Tap(hot); }
  void TapCold() { Tap(cold); }
  void TapLever() { Tap(lever); }
  // A tap on a knob and the whole turn after it.
  void Turn(Vec3 knob) {
    Tap(knob);
    d.StepSeconds(0.6f);
  }
  bool SoundOn() const { return shower->showerSound->isPlaying(); }
  float Volume() const { return shower->showerSound->volume; }
  float WaterHeight() const { return shower->tubWater->GetComponent<SpriteView>()->size.y; }
  HitShape* BathShape() const { return d.Find("ShowerCorner/Tub/placingObjectInTub")->GetComponent<HitShape>(); }
  HitShape* TubShape() const { return d.Find("ShowerCorner/Tub")->GetComponent<HitShape>(); }
  // Fills the tub with the hot water: lever, knob, then the 1 s pause and ninety steps of 0.1 s.
  void FillTub() {
    TapLever();
    Turn(hot);
    d.StepSeconds(10.5f);
  }
  // Drags the bubble bottle from its shelf against the tub and waits for the whole pour.
  void PourSoap() {
    SceneObject* bottle = d.Find("ShowerCorner/BathShelf/Left/bubbleBottle");
    ASSERT_NE(bottle, nullptr);
    d.Drag(d.ToScreen(bottle->position() + Vec3{0, 0.6f, 0}), d.ToScreen({2, -1.4f, 0}), 12);
    d.StepSeconds(5);
  }

  const Vec3 hot{0.2f, 1.5f, 0}, cold{1.8f, 1.5f, 0}, lever{1, 0.6f, 0};
  HeadlessDriver d;
  showerScript* shower = nullptr;
};

TEST_F(ShowerTubTest, AKnobTurnsOnceAroundAndWithTheLeverClosedNothingRuns) {
  SceneObject* knob = d.Find("ShowerCorner/ShowerTiles/HotKnob");
  TapHot();
  d.StepSeconds(0.2f);
  EXPECT_NE(knob->eulerAngles().z, 0) << "turning";
  EXPECT_TRUE(shower->stop);
  d.StepSeconds(0.4f);
  EXPECT_TRUE(shower->hotKnobOpen);
  EXPECT_FALSE(shower->stop);
  EXPECT_NEAR(knob->eulerAngles().z, 0, 1e-3) << "one whole turn";
  d.StepSeconds(2);
  EXPECT_FALSE(shower->showerHotPS->isEmitting());
  EXPECT_FALSE(SoundOn());
  EXPECT_EQ(shower->amount, 0);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/squeak.wav"), 1);

  Turn(hot);  // closing plays the knob sound twice
  EXPECT_FALSE(shower->hotKnobOpen);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/squeak.wav"), 3);
}

TEST_F(ShowerTubTest, TheLeverAloneOnlyFlipsThenAKnobStartsTheWaterAtHalfVolume) {
  TapLever();
  EXPECT_TRUE(shower->showerLeverOpen);
  EXPECT_TRUE(d.Find("ShowerCorner/ShowerTiles/ShowerLever")->GetComponent<SpriteView>()->flipX);
  d.StepSeconds(2);
  EXPECT_FALSE(SoundOn());
  EXPECT_FALSE(shower->showerOn);
  EXPECT_EQ(shower->amount, 0);

  Turn(cold);
  EXPECT_TRUE(SoundOn());
  EXPECT_FLOAT_EQ(Volume(), 0.5f);
  EXPECT_TRUE(shower->showerColdPS->isEmitting());
  EXPECT_FALSE(shower->showerHotPS->isEmitting());
  EXPECT_TRUE(shower->showerOn);
  EXPECT_TRUE(shower->isSoundPlaying);
}

TEST_F(ShowerTubTest, TwoKnobsPlayAtFullVolumeAndClosingThemLowersThenStopsAndPausesTheFill) {
  TapLever();
  Turn(hot);
  EXPECT_FLOAT_EQ(Volume(), 0.5f);
  Turn(cold);
  EXPECT_FLOAT_EQ(Volume(), 1.0f);
  EXPECT_EQ(d.world.tasks.CountFor(shower), 1u) << "one fill at a time";
  d.StepSeconds(2);
  float level = shower->amount;
  EXPECT_GT(level, 0);

  Turn(hot);
  EXPECT_FLOAT_EQ(Volume(), 0.5f);
  EXPECT_TRUE(SoundOn());
  EXPECT_FALSE(shower->showerOn) << "closing any knob clears it";
  Turn(cold);
  EXPECT_FALSE(SoundOn());
  EXPECT_FALSE(shower->isSoundPlaying);
  EXPECT_EQ(d.world.tasks.CountFor(shower), 0u);
  float paused = shower->amount;
  d.StepSeconds(2);
  EXPECT_EQ(shower->amount, paused) << "the fill waits";

  // A partly filled tub goes on after 0.1 s, without the first pause.
  Tap(cold);
  d.StepSeconds(0.5f + 0.12f);
  EXPECT_GT(shower->amount, paused);
}

TEST_F(ShowerTubTest, WhileAKnobTurnsEveryTouchIsIgnored) {
  TapHot();
  TapLever();
  TapCold();
  d.StepSeconds(0.6f);
  EXPECT_TRUE(shower->hotKnobOpen);
  EXPECT_FALSE(shower->showerLeverOpen);
  EXPECT_FALSE(shower->coldKnobOpen);
}

TEST_F(ShowerTubTest, TheTubWaitsASecondThenRisesAHundredthEveryTenthUntilFull) {
  TapLever();
  TapHot();
  while (!shower->hotKnobOpen) d.Step();  // the water runs from the end of the turn
  d.StepSeconds(0.95f);
  EXPECT_EQ(shower->amount, 0);
  d.StepSeconds(0.1f);
  EXPECT_NEAR(shower->amount, 0.01f, 1e-6);
  EXPECT_NEAR(WaterHeight(), 0.01f, 1e-6);
  d.StepSeconds(0.5f);
  EXPECT_NEAR(shower->amount, 0.06f, 1e-5);
  EXPECT_FALSE(BathShape()->enabled()) << "no bath in an empty tub";

  d.StepSeconds(9.5f);
  EXPECT_TRUE(shower->tubFilled);
  EXPECT_FLOAT_EQ(WaterHeight(), 0.9f);
  EXPECT_TRUE(BathShape()->enabled());
  EXPECT_EQ(d.world.tasks.CountFor(shower), 0u) << "a full tub ends the fill";
}

TEST_F(ShowerTubTest, BubblesNeedAFullTubRunningWaterAndSoapInAnyOrder) {
  ParticleEffect* bubbles = shower->bubblePS.get();
  FillTub();
  ASSERT_TRUE(shower->tubFilled);
  EXPECT_FALSE(bubbles->isPlaying()) << "no soap yet";

  Turn(hot);  // water off
  PourSoap();
  ASSERT_TRUE(GameManager::soapPut);
  d.Step(5);
  EXPECT_FALSE(bubbles->isPlaying()) << "no running water";

  Turn(hot);
  d.Step();
  EXPECT_TRUE(bubbles->isEmitting());
  EXPECT_TRUE(d.Find("ShowerCorner/Bubbles/Foam 3")->GetComponent<ParticleEffect>()->isEmitting()) << "and the foam";
}

TEST_F(ShowerTubTest, TheBottleLeavesTheFingerFliesTiltsPoursAndSettles) {
  SceneObject* bottle = d.Find("ShowerCorner/BathShelf/Left/bubbleBottle");
  Vec3 pour = d.Find("ShowerCorner/Tub/PourPoint")->position();
  HitShape* bottleShape = bottle->GetComponent<HitShape>();
  Vec2 from = d.ToScreen(bottle->position() + Vec3{0, 0.6f, 0});
  d.TouchDown(from);
  d.Step();
  ASSERT_EQ(ItemMover::selectedItem.get(), bottle);
  Vec2 to = d.ToScreen({2, -1.4f, 0});
  for (int i = 1; i <= 12 && ItemMover::selectedItem; ++i) {
    d.TouchMove(from + (to - from) * (float(i) / 12));
    d.Step();
  }
  EXPECT_EQ(ItemMover::selectedItem.get(), nullptr) << "taken out of the finger";
  EXPECT_TRUE(d.log.Contains("bubbleBottle"));
  EXPECT_FALSE(bottleShape->enabled());
  d.TouchMove(to + Vec2{-200, 0});  // the finger goes on; the bottle does not follow
  d.Step();
  d.TouchUp(to + Vec2{-200, 0});
  d.StepSeconds(0.55f);
  EXPECT_NEAR((bottle->position() - pour).Length(), 0, 1e-4) << "over the tub";
  d.StepSeconds(0.5f);
  EXPECT_NEAR(bottle->eulerAngles().z, 60, 1e-3);
  EXPECT_TRUE(bottle->GetComponentInChildren<ParticleEffect>()->isEmitting()) << "pouring";
  EXPECT_FALSE(GameManager::soapPut);
  d.StepSeconds(1.05f);
  EXPECT_FALSE(bottle->GetComponentInChildren<ParticleEffect>()->isEmitting());
  d.StepSeconds(1.0f + 0.55f);
  EXPECT_NEAR(bottle->eulerAngles().z, 0, 1e-3);
  EXPECT_EQ(bottle->GetComponent<SpriteView>()->sortingLayerName, "Drag_Layer") << "drawn above the tub as it falls";
  d.StepSeconds(0.55f);
  EXPECT_TRUE(GameManager::soapPut);
  EXPECT_TRUE(bottleShape->enabled());
  EXPECT_FALSE(TubShape()->enabled()) << "one pour a visit";
  d.StepSeconds(1);
  EXPECT_EQ(bottle->parent(), d.Find("ShowerCorner/Tub/TubRim/Rim Right")) << "settled on the rim below";
  EXPECT_EQ(bottle->GetComponent<SpriteView>()->sortingLayerName, "Default");
  EXPECT_GT(bottle->GetComponent<SpriteView>()->sortingOrder,
            d.Find("ShowerCorner/Tub")->GetComponent<SpriteView>()->sortingOrder);

  // The bottle against the tub again: nothing.
  d.Drag(d.ToScreen(bottle->position() + Vec3{0, 0.6f, 0}), d.ToScreen({2, -1.4f, 0}), 12);
  d.StepSeconds(0.5f);
  EXPECT_EQ(d.log.Count("bubbleBottle"), 1);
  EXPECT_EQ(MotionTween::CountFor(*bottle), 0);
}

TEST_F(ShowerTubTest, AnythingButTheBottleAgainstTheTubDoesNothing) {
  SceneObject* duck = d.Find("Duck");
  d.Drag(d.ToScreen(duck->position() + Vec3{0, 0.3f, 0}), d.ToScreen({2, -1.4f, 0}), 12);
  d.StepSeconds(1);
  EXPECT_FALSE(GameManager::soapPut);
  EXPECT_TRUE(TubShape()->enabled());
  EXPECT_EQ(MotionTween::CountFor(*duck), 0);
}

// Soap left in the tub on the last visit does not make bubbles on this one, however the washroom was left.
TEST_F(ShowerTubTest, ANewVisitStartsWithoutSoap) {
  GameManager::soapPut = true;
  ASSERT_TRUE(d.LoadScene("4. Washroom Scene"));
  d.Step(2);
  EXPECT_FALSE(GameManager::soapPut);
  shower = d.world.FindObjectOfType<showerScript>();
  FillTub();
  d.Step(3);
  EXPECT_FALSE(shower->bubblePS->isPlaying());
}

// The pour switches the tub's own shape off; the bath is a shape of its own, so it still takes a bather.
TEST_F(ShowerTubTest, AfterThePourTheFullTubStillTakesABather) {
  FillTub();
  PourSoap();
  ASSERT_FALSE(TubShape()->enabled());
  SceneObject* duck = d.Find("Duck");
  auto* item = duck->GetComponent<Interactable>();
  item->arrayOfAreasToCollideWith.push_back(BathShape());
  d.Drag(d.ToScreen(duck->position() + Vec3{0, 0.3f, 0}), d.ToScreen({1, -1.4f, 0}), 12);
  d.StepSeconds(1);
  EXPECT_EQ(duck->parent(), d.Find("ShowerCorner/Tub/placingObjectInTub/BathPoint"));
}

}  // namespace
}  // namespace ph::test
