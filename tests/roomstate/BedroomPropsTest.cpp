/*
 * Plays with the bedroom's props in a headless run of the real scene: touches go in at world
 * points, and the checks read component state, the scene tree and the driver's counts of sounds.
 * SetUp loads the scene and lets two frames pass, so start-up effects such as the cupboard door's
 * closing sound are already counted when a test begins. World points are turned into screen points
 * through the current view, so the view has to be moved before a point is converted. Changes that
 * take time, such as the door's turn, are checked after StepSeconds has run them.
 */
#include <gtest/gtest.h>

#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/physics/HitShape.h"
#include "roomstate/LockerObject.h"
#include "roomstate/ObjectGenerator.h"
#include "roomstate/StateChangerObject.h"
#include "roomstate/SwitcherObject.h"
#include "roomstate/TurnAnimationOnWithSwitch.h"

namespace ph::test {
namespace {

// The bedroom's lamp, picture, pinwheel, wardrobe and toy chest, played with real touches in the shipped scene.
class BedroomPropsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
    d.Step(2);
  }
  // The asset root is static and outlives the fixture, so it is put back for tests that run later
  // in the same process.
  void TearDown() override { Assets::SetRoot("assets"); }
  SceneObject* Find(const std::string& path) { return d.world.FindByPath(path); }
  void TapAt(Vec3 world) {
    d.Tap(d.ToScreen(world));
    d.Step();
  }
  // Slides the view so that world x `x` is in the middle, as a finger on the wall would.
  void LookAt(float x) { Camera::main()->sceneObject().SetPosition({x, 0, -10}); }
  HeadlessDriver d;
};

TEST_F(BedroomPropsTest, TheLampLightsUpWithAClickAndAHumAndGoesOutAgain) {
  auto* lamp = Find("Lamp")->GetComponent<SwitcherObject>();
  SceneObject* light = Find("Lamp/Light");
  EXPECT_FALSE(light->activeSelf());
  TapAt({-3.2f, 1.4f, 0});  // the shade
  EXPECT_TRUE(light->activeSelf());
  EXPECT_TRUE(Find("Lamp/Glow")->activeSelf());
  // The flag runs the other way round: false means the lamp is lit.
  EXPECT_FALSE(lamp->touchCount);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/switch_on.wav"), 1);
  EXPECT_EQ(d.sound.Count("play", "sounds/lamp_hum.wav"), 1);
  TapAt({-3.2f, 1.4f, 0});
  EXPECT_FALSE(light->activeSelf());
  EXPECT_FALSE(lamp->audioSourceObject->isPlaying());
}

TEST_F(BedroomPropsTest, ThePictureStepsThroughItsFourLooks) {
  auto* picture = Find("Picture")->GetComponent<StateChangerObject>();
  auto* view = Find("Picture")->GetComponent<SpriteView>();
  // The list begins with the second look because the first tap already moves on from picture_1;
  // the fourth tap wraps round to it.
  const char* looks[] = {"picture_2", "picture_3", "picture_4", "picture_1", "picture_2"};
  for (const char* look : looks) {
    TapAt({-4.1f, 2.6f, 0});  // above the lamp's shade
    EXPECT_NE(view->sprite->name.find(look), std::string::npos) << view->sprite->name << " for " << look;
  }
  // Five taps over four looks leave 5 - 4 = 1, the zero-based place of picture_2.
  EXPECT_EQ(picture->touchCount, 1);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/pop.wav"), 5);
}

TEST_F(BedroomPropsTest, ThePinwheelSpinsForATapOnItAndStops) {
  auto* pinwheel = Find("Pinwheel")->GetComponent<TurnAnimationOnWithSwitch>();
  SceneObject* blades = Find("Pinwheel/Blades");
  TapAt({1, 3.5f, 0});  // it stands on the window sill: the curtain opens first
  TapAt({0.3f, 1.8f, 0});
  EXPECT_TRUE(pinwheel->isOn);
  EXPECT_TRUE(Find("Pinwheel")->GetComponent<SoundPlayer>()->isPlaying());
  d.StepSeconds(0.2f);
  EXPECT_GT(std::abs(blades->eulerAngles().z), 30);
  TapAt({0.3f, 1.8f, 0});
  EXPECT_FALSE(pinwheel->isOn);
  EXPECT_FALSE(Find("Pinwheel")->GetComponent<SoundPlayer>()->isPlaying());
  // Read right after the stopping tap: blades that only slowed down would fail the comparison 0.2
  // seconds later.
  float angle = blades->eulerAngles().z;
  d.StepSeconds(0.2f);
  EXPECT_NEAR(blades->eulerAngles().z, angle, 1e-3);
}

TEST_F(BedroomPropsTest, TheCupboardDoorTurnsOpenAndTheBunnyInsideCanBeTakenOnlyThen) {
  // The pointer is kept because this path no longer leads to the bunny once it is taken out of the
  // cupboard.
  SceneObject* bunny = Find("Cupboard/Inside/Left/Bunny");
  ASSERT_NE(bunny, nullptr);
  EXPECT_FALSE(bunny->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/door_close.wav"), 1) << "the door closes as the room starts";

  // The tap and the later drag both use this point, half a unit above the bunny's origin. The grip
  // keeps that distance: let go at y = -2.2, the bunny rests at -2.2 - 0.5 = -2.7.
  Vec3 onBunny = bunny->position() + Vec3{0, 0.5f, 0};
  TapAt(onBunny);  // through the closed door: the door opens, the bunny stays
  auto* door = Find("Cupboard/Door")->GetComponent<LockerObject>();
  EXPECT_EQ(door->currentState, lockerState::open);
  EXPECT_EQ(bunny->parent(), Find("Cupboard/Inside/Left"));
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/door_open.wav"), 1);
  // The state reads open at once, but the contents can be dragged only after the door has finished
  // turning.
  d.StepSeconds(1.1f);
  EXPECT_TRUE(bunny->GetComponent<Interactable>()->isAllowToDrag);

  d.Drag(d.ToScreen(onBunny), d.ToScreen({4.2f, -2.2f, 0}), 8);
  d.StepSeconds(0.8f);
  EXPECT_EQ(bunny->parent(), nullptr);
  EXPECT_NEAR(bunny->position().y, -2.7f, 1e-3) << "on the floor, held half a unit above its feet";

  TapAt({4.4f, -0.8f, 0});  // the open door, left of its hinge
  EXPECT_EQ(door->currentState, lockerState::close);
}

TEST_F(BedroomPropsTest, TheToyChestPutsAToyInTheFingerEachTap) {
  LookAt(-6.1f);
  d.Step();
  auto* chest = Find("Toy Chest")->GetComponent<ObjectGenerator>();
  SceneObject* rocket = Find("Toy Chest/Rocket");
  EXPECT_FALSE(rocket->activeSelf());
  // The touch starts on the chest while the rocket is still inactive: the press hands it out and
  // the same touch carries it. It lands on the release point itself, without a grip distance like
  // the bunny's.
  d.Drag(d.ToScreen({-7.9f, -1.2f, 0}), d.ToScreen({-4.5f, -3.2f, 0}), 8);
  d.StepSeconds(0.8f);
  EXPECT_EQ(chest->currentIndexToActive, 1);
  EXPECT_TRUE(rocket->activeSelf());
  EXPECT_EQ(rocket->parent(), nullptr);
  EXPECT_NEAR(rocket->position().x, -4.5f, 1e-3);
  EXPECT_NEAR(rocket->position().y, -3.2f, 1e-3);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/pop.wav"), 1);
}

}  // namespace
}  // namespace ph::test
