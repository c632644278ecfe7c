/*
 * Steps a lone screen fader through frames and checks its alpha, which moves by 0.8 a second in
 * the direction set and stops at 0 and 1. Frames are the only clock, at 60 a second, so the
 * expected values can be worked out by counting them. Drawing is tested separately by handing the
 * fader an overlay and reading back the items it adds.
 */
#include <gtest/gtest.h>

#include "effects/ScreenFader.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/render/Overlay.h"
#include "platform/scene/Methods.h"

namespace ph::test {
namespace {

ScreenFader* AddFader(HeadlessDriver& d) {
  ScreenFader* fader = nullptr;
  d.Build([&](World& w) {
    fader = w.CreateObject("ScreenFader")->AddComponent<ScreenFader>();
    fader->FadingTexture = Assets::Sprite("sprites/ui/room/fade.svg");
  });
  return fader;
}

class ScreenFaderTest : public ::testing::Test {
 protected:
  void SetUp() override { Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets"); }
  void TearDown() override { Assets::SetRoot("assets"); }
  HeadlessDriver d;
};

TEST_F(ScreenFaderTest, ASceneStartsCoveredAndClearsInAboutASecondAndAQuarter) {
  ScreenFader* fader = AddFader(d);
  EXPECT_EQ(ScreenFader::instance.get(), fader);
  EXPECT_EQ(fader->a, 1);
  d.Step();
  EXPECT_NEAR(fader->a, 1 - 0.8f / 60, 1e-5) << "covered on the first frame";
  // 69 frames after the first one: 1 - 70 * 0.8 / 60 is about 0.067, just short of clear. The 6
  // frames that follow would take it below 0, where it has to stop.
  d.StepSeconds(1.15f);
  EXPECT_GT(fader->a, 0);
  d.StepSeconds(0.1f);
  EXPECT_EQ(fader->a, 0);
  d.StepSeconds(1);
  EXPECT_EQ(fader->a, 0) << "and stays clear";
}

TEST_F(ScreenFaderTest, FadingOutCoversFromWhereverTheAlphaIs) {
  ScreenFader* fader = AddFader(d);
  d.StepSeconds(0.5f);
  float from = fader->a;
  ASSERT_GT(from, 0.5f);
  fader->FadingDirection = 1;
  d.StepSeconds(0.25f);
  // 15 frames add 0.2, so a fade turned round at about 0.6 reaches about 0.8 without jumping to
  // either end first.
  EXPECT_NEAR(fader->a, from + 0.8f * 15 / 60, 1e-4);
  d.StepSeconds(1);
  EXPECT_EQ(fader->a, 1);

  // The scene-loaded call only sets the direction.
  const MethodInfo* call = MethodRegistry::Find(ScreenFader::StaticType(), "sceneLoaded");
  ASSERT_NE(call, nullptr);
  call->call(*fader, -1);
  EXPECT_EQ(fader->FadingDirection, -1);
  // No frame is stepped after the call, so the alpha must still be what it was.
  EXPECT_EQ(fader->a, 1);
}

// The overlay draws the texture over the whole screen at its depth, still at alpha 0, and drawing never moves the
// alpha: a run that draws every frame fades exactly as one that draws none.
TEST_F(ScreenFaderTest, DrawnOverTheWholeScreenAtItsDepthAndTimedByFramesAlone) {
  ScreenFader* fader = AddFader(d);
  d.collectFrames = true;
  d.StepSeconds(0.5f);
  Overlay overlay(1280, 720);
  fader->OnOverlay(overlay);
  fader->OnOverlay(overlay);
  // Two draws in a row add two items, and the alpha checked below must show no trace of the
  // second.
  ASSERT_EQ(overlay.items().size(), 2u);
  const Overlay::Item& item = overlay.items()[0];
  EXPECT_EQ(item.x, 0);
  EXPECT_EQ(item.y, 0);
  EXPECT_EQ(item.w, 1280);
  EXPECT_EQ(item.h, 720);
  EXPECT_EQ(item.depth, -1000);
  EXPECT_EQ(item.sprite, fader->FadingTexture);
  EXPECT_EQ(item.color, (Color{1, 1, 1, fader->a}));
  EXPECT_NEAR(fader->a, 1 - 0.8f * 30 / 60, 1e-4) << "drawing did not move it";

  d.StepSeconds(2);
  // A fresh overlay, so that the single item counted next comes from the draw at alpha 0.
  Overlay clear(1280, 720);
  fader->OnOverlay(clear);
  ASSERT_EQ(clear.items().size(), 1u);
  EXPECT_EQ(clear.items()[0].color.a, 0);
}

}  // namespace
}  // namespace ph::test
