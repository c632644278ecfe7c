/*
 * Covers three services around the item drag: MainScript, which turns touch or mouse input into
 * static down, moved and ended events; CameraController, which pans the view within the
 * background; and the sound manager, with overlapping effects and one shared loop. The event tests
 * log what they hear, the pan tests compare the camera with limits worked out from the view's
 * size, and the sound tests read the recorded calls and the state of the players.
 */
#include "core/InteractableEventHandler.h"
#include "platform/assets/Assets.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

// Subscribes to the three events with the fixture as owner. The events are static and outlive the
// test, so TearDown has to remove the handlers or they would call into a destroyed fixture.
class HubTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    MainScript::OnMouseDown.Add([this](Vec3) { events.push_back("down"); }, this);
    MainScript::OnMouseMoved.Add([this] { events.push_back("moved"); }, this);
    MainScript::OnMouseEnded.Add([this] { events.push_back("ended"); }, this);
  }
  void TearDown() override {
    MainScript::OnMouseDown.RemoveAll(this);
    MainScript::OnMouseMoved.RemoveAll(this);
    MainScript::OnMouseEnded.RemoveAll(this);
    RoomFixture::TearDown();
  }
  std::vector<std::string> events;
};

TEST_F(HubTest, PhasesOfTheFirstTouchBecomeEvents) {
  d.TouchDown({100, 100});
  d.Step();
  d.Step();                    // stationary: nothing
  d.TouchDown({900, 500}, 1);  // a second finger: nothing of its own
  d.TouchMove({110, 100});
  d.Step();
  d.TouchMove({920, 500}, 1);
  d.Step();
  d.TouchUp({110, 100});
  d.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"down", "moved", "ended"}));
}

// A cancelled touch ends without an ended event, and a touch begun over the UI still raises moved
// and ended. A subscriber therefore can't count on the events coming in pairs.
TEST_F(HubTest, ACancelledTouchRaisesNothingAndAUiTouchRaisesNoDown) {
  d.TouchDown({100, 100});
  d.Step();
  d.TouchCancel();
  d.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"down"}));
  events.clear();
  d.world.input.pointerOverUi = [] { return true; };
  d.TouchDown({100, 100});
  d.Step();
  d.TouchMove({120, 100});
  d.Step();
  d.TouchUp({120, 100});
  d.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"moved", "ended"}));
}

TEST_F(HubTest, MouseModeRaisesAtMostOneEventPerFrame) {
  // Both switches go off so that the click is read as a mouse and not also as a touch.
  MainScript::instance->isTouchEnabled = false;
  d.world.input.mouseAsTouch = false;
  d.MouseDown({10, 10});
  d.Step();
  d.Step();  // held, not moved: still "moved"
  d.MouseUp({10, 10});
  d.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"down", "moved", "ended"}));
}

// Removal takes effect after the delivery in progress: the second handler still hears the first
// touch, though the handler before it has just removed it, and misses the second touch.
TEST_F(HubTest, SubscribersMayUnsubscribeOthersDuringDelivery) {
  int late = 0;
  MainScript::OnMouseDown.Add([&](Vec3) { MainScript::OnMouseDown.RemoveAll(&late); }, this);
  MainScript::OnMouseDown.Add([&](Vec3) { ++late; }, &late);
  d.TouchDown({100, 100});
  d.Step();
  d.TouchUp({100, 100});
  d.Step();
  d.TouchDown({100, 100});
  d.Step();
  EXPECT_EQ(late, 1);  // heard the delivery that removed it, not the next one
}

class PanTest : public RoomFixture {};

TEST_F(PanTest, PanningStaysWithinTheBackgroundAndKeepsY) {
  auto* cc = CameraController::instance.get();
  // Half the view's width is 8.89 units. The background spans -10 to 10, so the camera may move
  // between -1.11 and 1.11.
  float half = 5.0f * 1280.0f / 720.0f;
  EXPECT_NEAR(cc->minimum_CameraX, -10 + half, 1e-4);
  EXPECT_NEAR(cc->maximum_CameraX, 10 - half, 1e-4);
  // The odd y and z tell the two apart: panning keeps y but puts z back to -10.
  camera->SetPosition({0, 0.5f, -7});
  d.Drag({900, 400}, {100, 400}, 5);  // drag left: view goes right, to its limit
  EXPECT_NEAR(camera->position().x, cc->maximum_CameraX, 1e-4);
  EXPECT_EQ(camera->position().y, 0.5f);
  EXPECT_EQ(camera->position().z, -10);
  d.Drag({640, 400}, {700, 400}, 3);
  // 720 pixels show 10 units, so one unit is 72 pixels and a 60-pixel drag to the right moves the
  // view 0.83 to the left.
  EXPECT_NEAR(camera->position().x, cc->maximum_CameraX - 60.0f / 72.0f, 1e-3);
}

TEST_F(PanTest, NarrowBackgroundsAndBlockedStarts) {
  auto* cc = CameraController::instance.get();
  struct Case {
    float bgWidth, min, max;
  } cases[] = {{2 * 5.0f * 1280 / 720, 0, 0}, {10, -5 + 5.0f * 1280 / 720, 5 - 5.0f * 1280 / 720}};
  for (const auto& c : cases) {
    // The background is 20 wide at scale 1, so dividing by 20 gives the wanted width. At width 10
    // the limits cross: minimum 3.89, maximum -3.89.
    background->SetLocalScale({c.bgWidth / 20, 1, 1});
    cc->ComputeLimits();
    EXPECT_NEAR(cc->minimum_CameraX, c.min, 1e-3);
    EXPECT_NEAR(cc->maximum_CameraX, c.max, 1e-3);
  }
  // Narrower than the view (minimum above maximum): below the minimum snaps to it, anything else to the maximum.
  d.Drag({640, 400}, {600, 400}, 2);
  EXPECT_NEAR(camera->position().x, cc->minimum_CameraX, 1e-3);
  // 540 pixels are 7.5 units, which from the minimum leads above it, so the camera goes to the
  // maximum.
  d.Drag({640, 400}, {100, 400}, 2);
  EXPECT_NEAR(camera->position().x, cc->maximum_CameraX, 1e-3);

  background->SetLocalScale({1, 1, 1});
  cc->ComputeLimits();
  camera->SetPosition({0, 0, -10});
  d.world.input.pointerOverUi = [] { return true; };
  d.Drag({900, 400}, {100, 400}, 3);
  EXPECT_EQ(camera->position().x, 0);  // began on a button
  // The item drag below needs its down event, which the UI check would suppress.
  d.world.input.pointerOverUi = nullptr;
  AddItem("Toy", {0, -3, 0});
  d.Step();
  DragItem({0, -2.8f, 0}, {-3, -3, 0});
  EXPECT_EQ(camera->position().x, 0);  // the item drag set the stop flag
}

class SoundTest : public RoomFixture {};

TEST_F(SoundTest, EffectsOverlapAndTheLoopHoldsOneClip) {
  auto a = Sound("a.wav"), b = Sound("b.wav");
  sounds->PlayEffect(a);
  sounds->PlayEffect(a);
  sounds->PlayEffect(nullptr);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/a.wav"), 2);
  sounds->PlayLoop(a);
  // The loop has a single player, so the second clip replaces the first instead of playing over
  // it.
  sounds->PlayLoop(b);
  EXPECT_EQ(sounds->loopSource->clip, b);
  EXPECT_EQ(d.sound.calls.back().op, "play");
  EXPECT_EQ(d.sound.calls.back().clip, "sounds/b.wav");
  // Stopping also clears the clip, and the loop can be started again afterwards.
  sounds->StopLoop();
  EXPECT_EQ(sounds->loopSource->clip, nullptr);
  EXPECT_FALSE(sounds->loopSource->isPlaying());
  sounds->PlayLoop(a);
  EXPECT_EQ(d.sound.calls.back().clip, "sounds/a.wav");
  EXPECT_TRUE(d.sound.calls.back().loop);
}

// The finger holds still throughout: being held is enough to tilt the shaker, start the grains and
// run the shared loop. Letting go has to undo all three, or the pouring sound would go on with
// nothing poured.
TEST_F(SoundTest, APouringItemTiltsPoursAndStopsTheSharedLoopWhenLetGo) {
  SceneObject* shaker = AddItem("Shaker", {-3, -3, 0});
  auto* handler = shaker->AddComponent<InteractableEventHandler>();
  handler->rotationAngle = 60;
  handler->soundToPlay = Sound("pour.wav");
  SceneObject* grains = d.world.CreateObject("Grains", shaker);
  handler->grainPS = grains->AddComponent<ParticleEffect>();
  d.Step();
  d.TouchDown(Screen({-3, -2.8f, 0}));
  d.StepSeconds(0.6f);
  EXPECT_NEAR(shaker->eulerAngles().z, 60, 0.5);
  EXPECT_TRUE(handler->grainPS->isEmitting());
  EXPECT_EQ(sounds->loopSource->clip, handler->soundToPlay);
  d.TouchUp(Screen({-3, -2.8f, 0}));
  d.StepSeconds(0.35f);
  EXPECT_NEAR(shaker->eulerAngles().z, 0, 0.5);
  EXPECT_FALSE(handler->grainPS->isEmitting());
  EXPECT_EQ(sounds->loopSource->clip, nullptr);
}

TEST_F(SoundTest, PlacementSoundsComeFromTheAreaElseTheItem) {
  PlacingObjectData* shelf = AddArea("Shelf", {0, 1, 0}, {3, 1}, 2);
  shelf->isLoopType = true;
  shelf->arrayOfObjectPlacedSounds = {Sound("music_loop.wav")};
  PlacingObjectData* plate = AddArea("Plate", {4, 1, 0}, {1, 1}, 1);
  SceneObject* cup = AddItem("Cup", {-3, -3, 0});
  cup->GetComponent<Interactable>()->arrayOfObjectPlacedSounds = {Sound("clink.wav")};
  Accept(cup, shelf);
  Accept(cup, plate);
  d.Step();
  DragItem({-3, -2.8f, 0}, {0, 1.2f, 0});
  // Long enough for the release delay and the 0.25 s move onto the point.
  d.StepSeconds(0.4f);
  ASSERT_TRUE(shelf->myAudioSource);
  EXPECT_TRUE(shelf->myAudioSource->isPlaying());  // the area's loop, on the area's own player
  DragItem({0, 1.2f, 0}, {4, 1.2f, 0});
  Release();
  EXPECT_EQ(cup->parent(), plate->arrayOfPoints[0].get());
  // The count of one also shows that the earlier drop on the shelf used the shelf's sound and not
  // the item's.
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/clink.wav"), 1);  // the plate has none: the item's own
  EXPECT_TRUE(shelf->myAudioSource->isPlaying());              // an area without an animation player keeps its loop
}

}  // namespace
}  // namespace ph::test
