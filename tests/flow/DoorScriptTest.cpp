/*
 * Builds doors, cupboards and items by hand in a bare test room and taps them to check what a door
 * opens, locks and plays, and when. Opening plays at once but frees the area behind it after a
 * delay, while shutting locks that area immediately, so the tests step to just before and just
 * after each moment. Later tests leave parts out to show that a door still works without them, and
 * two more follow a room door through the fade to the loading screen. The last one covers the
 * fireplace, whose doors are read from their looks instead of being tapped.
 */
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "effects/ScreenFader.h"
#include "flow/CheckDoorScript.h"
#include "flow/DoorScript.h"
#include "flow/LoadingScene.h"
#include "flow/LogHandler.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/ui/Ui.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

// Doors in the test room: taps at their shapes, areas and items behind them.
class DoorScriptTest : public RoomFixture {
 protected:
  // A tap target with an AnimationPlayer whose resting state is NAME + "Rest".
  SceneObject* AddDoor(const std::string& name, Vec3 pos, bool withPlayer = true) {
    SceneObject* o = d.world.CreateObject(name);
    o->SetPosition(pos);
    auto* shape = o->AddComponent<HitShape>();
    shape->size = {1, 2};
    shape->isTrigger = true;
    // Without a player the object is only something to tap, which several tests use for doors that
    // are switched or have nothing to animate.
    if (withPlayer)
      o->AddComponent<AnimationPlayer>()->clips = {Clip(name + "Rest"), Clip(name + "Open"), Clip(name + "Close")};
    return o;
  }
  static AnimationClipRef Clip(const std::string& name) { return Assets::Animation(name); }
  // An area behind a door, switched off as a closed door leaves it, with a locked item on its point.
  PlacingObjectData* AddLockedArea(const std::string& name, Vec3 pos, const std::string& itemName) {
    PlacingObjectData* area = AddArea(name, pos, {1.5f, 0.6f}, 2);
    SceneObject* item = AddItem(itemName, pos);
    Accept(item, area);
    item->SetParent(area->sceneObject().GetChild(0), false);
    // Zero in the parent's space puts the item exactly on the area's first child, which serves as
    // its point.
    item->SetLocalPosition({0, 0, 0});
    // Locking comes last because it reaches items through the hierarchy: an item not yet parented
    // would be missed and stay free to drag.
    Lock(area->sceneObject(), true);
    return area;
  }
  // Sets the three things a door gates: the area's script, its hit shape and the drag permission
  // of the items inside. Inactive children are included, so a hidden item does not keep its old
  // permission.
  static void Lock(SceneObject& area, bool locked) {
    area.GetComponent<PlacingObjectData>()->SetEnabled(!locked);
    area.GetComponent<HitShape>()->SetEnabled(!locked);
    for (Interactable* i : area.GetComponentsInChildren<Interactable>(true)) i->isAllowToDrag = !locked;
  }
  static bool Usable(const SceneObject& area) {
    return area.GetComponent<PlacingObjectData>()->enabled() && area.GetComponent<HitShape>()->enabled();
  }
  // Dragging needs both the component enabled and the permission given, while a door's lock
  // changes just the permission.
  static bool Free(const SceneObject& item) {
    auto* i = item.GetComponent<Interactable>();
    return i->enabled() && i->isAllowToDrag;
  }
  // Takes a point in the room and turns it into the screen position the driver expects, so tests
  // can tap at the coordinates they built with.
  void Tap(Vec3 p) { d.Tap(Screen(p)); }
  std::string StateOf(SceneObject* o) { return o->GetComponent<AnimationPlayer>()->currentState(); }
};

TEST_F(DoorScriptTest, ASlidingDoorFreesItsSideAfterOpeningAndTheOtherWaitsUntilItHasClosed) {
  SceneObject* left = AddDoor("Left", {-3, 1, 0});
  SceneObject* right = AddDoor("Right", {3, 1, 0});
  PlacingObjectData* leftShelf = AddLockedArea("Left Shelf", {-3, -0.5f, 0}, "Cup");
  PlacingObjectData* rightShelf = AddLockedArea("Right Shelf", {3, -0.5f, 0}, "Plate");
  SceneObject* knob = AddDoor("Knob", {-5, 2, 0}, false);
  // Starts switched off, so that finding it on after the opening proves the door did it through
  // leftObjects.
  knob->GetComponent<HitShape>()->SetEnabled(false);
  auto* door = d.world.CreateObject("Doors")->AddComponent<DoorScript>();
  door->slidingDoorLeft = left;
  door->slidingDoorRight = right;
  door->placingObjectForLeftSide = {&leftShelf->sceneObject()};
  door->placingObjectForRightSide = {&rightShelf->sceneObject()};
  door->openDoorAnimation = {Clip("LeftOpen"), Clip("RightOpen")};
  door->closeDoorAnimation = {Clip("LeftClose"), Clip("RightClose")};
  door->slidingDoorOpenSound = Sound("slide.wav");
  door->slidingDoorCloseSound = Sound("shut.wav");
  door->hasObject = true;
  door->leftObjects = {knob};
  d.Step();
  SceneObject* cup = d.world.Find("Cup");

  Tap({-3, 1, 0});
  EXPECT_EQ(StateOf(left), "LeftOpen");
  EXPECT_TRUE(door->slidingDoorOpened);
  EXPECT_TRUE(door->stop);
  EXPECT_FALSE(right->GetComponent<HitShape>()->enabled()) << "the right door takes no taps meanwhile";
  EXPECT_EQ(sounds->loopSource->clip, door->slidingDoorOpenSound);
  EXPECT_TRUE(sounds->loopSource->isPlaying());
  // Opening is tested from both sides of its delay: at 2.0 s the shelf must still be locked, and
  // 0.2 s later, at 2.2 s, it must be free together with the cup, the knob and the taps.
  d.StepSeconds(2.0f);
  EXPECT_FALSE(Usable(leftShelf->sceneObject()));
  EXPECT_FALSE(Free(*cup));
  d.StepSeconds(0.2f);
  EXPECT_TRUE(Usable(leftShelf->sceneObject())) << "2.2 s after the tap";
  EXPECT_TRUE(Free(*cup));
  EXPECT_TRUE(knob->GetComponent<HitShape>()->enabled());
  EXPECT_FALSE(door->stop);
  EXPECT_FALSE(sounds->loopSource->isPlaying());
  // The player is switched off once the door has opened, so a later tap has to switch it on again
  // before it can play.
  EXPECT_FALSE(left->GetComponent<AnimationPlayer>()->enabled());
  EXPECT_TRUE(d.log.Contains("On"));
  EXPECT_TRUE(d.log.Contains("Left Child On"));
  EXPECT_TRUE(d.log.Contains("done"));

  // stop is already false here, so the refusal does not come from a running animation but from the
  // left side standing open.
  Tap({3, 1, 0});
  EXPECT_FALSE(door->slidingDoorOpened1) << "the right door waits for the left one";

  // A plate put into the open side is locked in with the cup when the door shuts.
  SceneObject* plate = d.world.Find("Plate");
  // The plate was locked in on the right. It has to be freed, taken off its shelf and accepted by
  // the left one before a finger can move it there.
  Lock(rightShelf->sceneObject(), false);
  plate->SetParent(nullptr);
  Accept(plate, leftShelf);
  d.StepSeconds(0.1f);  // the tap's own release is over
  // Let go 0.1 above the middle of the left shelf, which lies at y -0.5.
  DragItem(plate->position() + Vec3{0, 0.2f, 0}, {-3, -0.4f, 0});
  Release();
  d.StepSeconds(0.5f);
  // The lock checks that follow would prove nothing about the plate if the drop had missed, so the
  // test ends here in that case.
  ASSERT_TRUE(plate->IsChildOf(&leftShelf->sceneObject()));

  Tap({-3, 1, 0});
  EXPECT_EQ(StateOf(left), "LeftClose");
  // There is no delay on this side: an item must not be dragged out through a door that is already
  // sliding shut.
  EXPECT_FALSE(Usable(leftShelf->sceneObject())) << "locked at once";
  EXPECT_FALSE(Free(*cup));
  EXPECT_FALSE(Free(*plate));
  EXPECT_FALSE(knob->GetComponent<HitShape>()->enabled());
  EXPECT_TRUE(d.log.Contains("Left Child Off"));
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/shut.wav"), 1);
  // Closing is tested like opening: after 0.8 s the right door still refuses, and 0.3 s later, at
  // about 1.1 s, its shape takes taps again.
  d.StepSeconds(0.8f);
  Tap({3, 1, 0});
  EXPECT_FALSE(door->slidingDoorOpened1) << "not before the closing has ended";
  d.StepSeconds(0.3f);
  EXPECT_TRUE(right->GetComponent<HitShape>()->enabled());
  Tap({3, 1, 0});
  EXPECT_TRUE(door->slidingDoorOpened1);
  EXPECT_EQ(StateOf(right), "RightOpen");
  // The same rule mirrored: with the right side open, the left one now waits.
  EXPECT_FALSE(left->GetComponent<HitShape>()->enabled());
}

// Left and Right only catch the taps here, and the separate pair object carries the one animation
// that shows both doors moving. Each side still flips its own flag, and that flag decides between
// the opening and the closing clip.
TEST_F(DoorScriptTest, BothSlidingDoorsMoveTogetherAndEachSideKeepsItsFlag) {
  SceneObject* left = AddDoor("Left", {-3, 1, 0}, false);
  SceneObject* right = AddDoor("Right", {3, 1, 0}, false);
  SceneObject* pair = AddDoor("Pair", {0, 4, 0});
  // The pair takes no taps itself, so the two sides decide what happens.
  pair->GetComponent<HitShape>()->SetEnabled(false);
  PlacingObjectData* shelf = AddLockedArea("Shelf", {0, -0.5f, 0}, "Cup");
  auto* door = d.world.CreateObject("Doors")->AddComponent<DoorScript>();
  door->slidingDoor = pair;
  door->slidingDoorLeft = left;
  door->slidingDoorRight = right;
  door->placingObjectForSlidingDoor = {&shelf->sceneObject()};
  door->slidingDoorAnimation = {Clip("PairOpen"), Clip("PairClose")};
  door->openBothSlidingDoor = true;
  d.Step();

  Tap({-3, 1, 0});
  EXPECT_EQ(StateOf(pair), "PairOpen");
  EXPECT_TRUE(door->slidingDoorOpened);
  EXPECT_FALSE(door->slidingDoorOpened1);
  EXPECT_TRUE(right->GetComponent<HitShape>()->enabled());
  // A little more than the 2.2 s the freeing takes, which leaves room for rounding to whole
  // frames.
  d.StepSeconds(2.3f);
  EXPECT_TRUE(Usable(shelf->sceneObject()));
  EXPECT_FALSE(pair->GetComponent<AnimationPlayer>()->enabled());

  Tap({3, 1, 0});
  // The player was switched off after the first opening. Tapping the other side, whose flag is
  // still false, wakes it and plays the opening clip again.
  EXPECT_TRUE(pair->GetComponent<AnimationPlayer>()->enabled());
  EXPECT_EQ(StateOf(pair), "PairOpen");
  EXPECT_TRUE(door->slidingDoorOpened1);
  d.StepSeconds(2.3f);
  Tap({-3, 1, 0});
  // Left was open, so its tap shuts: the pair closes and the shelf locks although the right side's
  // flag still says open.
  EXPECT_EQ(StateOf(pair), "PairClose");
  EXPECT_FALSE(door->slidingDoorOpened);
  EXPECT_TRUE(door->slidingDoorOpened1);
  EXPECT_FALSE(Usable(shelf->sceneObject()));
}

TEST_F(DoorScriptTest, APlainDoorLocksItsCupboardWhenShutAndFreesItHalfASecondAfterOpening) {
  SceneObject* closed = AddDoor("Closed", {0, 1, 0}, false);
  // The open look stands 1.5 to the left of the closed one, so a tap can be aimed at one of them
  // without touching the other.
  SceneObject* open = AddDoor("Open", {-1.5f, 1, 0}, false);
  open->SetActive(false);
  PlacingObjectData* cupboard = AddLockedArea("Cupboard", {0, -0.5f, 0}, "Cup");
  auto* door = d.world.CreateObject("Door")->AddComponent<DoorScript>();
  door->doorClose = closed;
  door->doorOpen = open;
  door->placingObject = {&cupboard->sceneObject()};
  door->hasPlacingObject = true;
  door->doorSound = Sound("open.wav");
  door->doorCloseSound = Sound("close.wav");
  d.Step();
  SceneObject* cup = d.world.Find("Cup");

  // The open look is still inactive, so a tap where it will appear must do nothing at all, not
  // even close a door that is already closed.
  Tap({-1.5f, 1, 0});
  EXPECT_FALSE(door->doorClosed) << "the first tap can only open it";
  EXPECT_FALSE(d.log.Contains("close"));
  Tap({0, 1, 0});
  EXPECT_TRUE(d.log.Contains("open"));
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/open.wav"), 1);
  EXPECT_FALSE(door->stop) << "a plain door never holds taps";
  // 0.4 s is too early and 0.4 + 0.15 = 0.55 s is late enough, which places the freeing at about
  // half a second.
  d.StepSeconds(0.4f);
  EXPECT_FALSE(Free(*cup));
  d.StepSeconds(0.15f);
  EXPECT_TRUE(Free(*cup));
  EXPECT_TRUE(Usable(cupboard->sceneObject()));

  Tap({-1.5f, 1, 0});
  EXPECT_TRUE(d.log.Contains("close"));
  EXPECT_TRUE(closed->activeSelf());
  EXPECT_FALSE(Free(*cup)) << "locked at once";
  EXPECT_FALSE(Usable(cupboard->sceneObject()));
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/close.wav"), 1);

  // A second round shows that the delay is started afresh by each opening and is not skipped once
  // the cupboard has been freed before.
  Tap({0, 1, 0});
  d.StepSeconds(0.4f);
  EXPECT_FALSE(Free(*cup));
  d.StepSeconds(0.15f);
  EXPECT_TRUE(Free(*cup));
}

// Switched objects by their tag; a "door" without a DoorScript and unset list entries are passed over.
TEST_F(DoorScriptTest, ADoorSwitchesButtonsDoorsAndShapesWithIt) {
  SceneObject* closed = AddDoor("Closed", {0, 1, 0}, false);
  // Both looks share one place. As only one of them is active at a time, the same tap opens the
  // door and then shuts it.
  SceneObject* open = AddDoor("Open", {0, 1, 0}, false);
  open->SetActive(false);
  SceneObject* button = d.world.CreateObject("Button");
  button->tag = "button";
  auto* control = button->AddComponent<UiButton>();
  // The switched objects begin in their off state, so each check after the first tap shows a
  // change. The bare door alone begins with its shape on.
  control->interactable = false;
  auto* wiggle = button->AddComponent<AnimationPlayer>();
  wiggle->SetEnabled(false);
  SceneObject* otherDoor = d.world.CreateObject("Other Door");
  otherDoor->tag = "door";
  auto* otherScript = otherDoor->AddComponent<DoorScript>();
  otherScript->SetEnabled(false);
  SceneObject* bareDoor = AddDoor("Bare Door", {6, 3, 0}, false);
  bareDoor->tag = "door";
  // It has no tag from this test, and for such an object the hit shape is what gets switched.
  SceneObject* shape = AddDoor("Shape", {6, -3, 0}, false);
  shape->GetComponent<HitShape>()->SetEnabled(false);
  auto* door = d.world.CreateObject("Door")->AddComponent<DoorScript>();
  door->doorClose = closed;
  door->doorOpen = open;
  door->hasObject = true;
  door->objectPlaced = {button, otherDoor, bareDoor, shape, nullptr};
  d.Step();

  Tap({0, 1, 0});
  EXPECT_TRUE(control->interactable);
  EXPECT_TRUE(wiggle->enabled());
  EXPECT_TRUE(otherScript->enabled());
  EXPECT_TRUE(shape->GetComponent<HitShape>()->enabled());
  EXPECT_TRUE(bareDoor->GetComponent<HitShape>()->enabled()) << "a door without a DoorScript is left alone";
  Tap({0, 1, 0});
  EXPECT_FALSE(control->interactable);
  EXPECT_FALSE(wiggle->enabled());
  EXPECT_FALSE(otherScript->enabled());
  EXPECT_FALSE(shape->GetComponent<HitShape>()->enabled());

  // The door is shut at this point, so a working script would open it with the next tap.
  door->SetEnabled(false);
  Tap({0, 1, 0});
  EXPECT_FALSE(open->activeSelf()) << "a disabled DoorScript ignores taps";
}

// Animation lists shorter than two, a missing pair object: the doors still open, shut and gate their areas.
TEST_F(DoorScriptTest, MissingAnimationsAndObjectsAreSkipped) {
  SceneObject* left = AddDoor("Left", {-3, 1, 0});
  SceneObject* right = AddDoor("Right", {3, 1, 0}, false);
  PlacingObjectData* shelf = AddLockedArea("Shelf", {-3, -0.5f, 0}, "Cup");
  auto* door = d.world.CreateObject("Doors")->AddComponent<DoorScript>();
  door->slidingDoorLeft = left;
  door->slidingDoorRight = right;
  // The null entry must be passed over without keeping the real shelf from being freed or locked.
  door->placingObjectForLeftSide = {&shelf->sceneObject(), nullptr};
  // One clip is enough for the left side, which uses the first entry. The opening list stays
  // empty, so the left door remains in its resting state when it opens.
  door->closeDoorAnimation = {Clip("LeftClose")};
  d.Step();
  Tap({-3, 1, 0});
  EXPECT_EQ(StateOf(left), "LeftRest") << "nothing to play";
  // The area is freed by time, not by the end of an animation, so it opens up even though nothing
  // played.
  d.StepSeconds(2.3f);
  EXPECT_TRUE(Usable(shelf->sceneObject()));
  Tap({-3, 1, 0});
  EXPECT_EQ(StateOf(left), "LeftClose");
  // Past the closing time of the left door, after which the right one may be used.
  d.StepSeconds(1.1f);
  Tap({3, 1, 0});
  EXPECT_TRUE(door->slidingDoorOpened1) << "a door without a player opens too";

  // The mode changes while the right side is open. The next tap must still clear that flag, with
  // no object to animate.
  door->openBothSlidingDoor = true;  // and no pair object
  d.StepSeconds(2.3f);
  Tap({3, 1, 0});
  EXPECT_FALSE(door->slidingDoorOpened1);
}

// A room door: it saves, covers the screen and leads to the loading screen; taps during that change nothing.
TEST_F(DoorScriptTest, ARoomDoorLeadsToTheLoadingScreenOnce) {
  // The shipped assets are needed because this door really loads a scene. The root is put back at
  // the end so that later tests find the usual one.
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  SceneObject* closed = AddDoor("Closed", {0, 1, 0}, false);
  SceneObject* open = AddDoor("Open", {0, 1, 0}, false);
  open->SetActive(false);
  auto* fader = d.world.CreateObject("ScreenFader")->AddComponent<ScreenFader>();
  auto* music = d.world.CreateObject("BGMusic")->AddComponent<SoundPlayer>();
  music->SetVolume(1);
  sounds->PlayLoop(Sound("hum.wav"));
  auto* door = d.world.CreateObject("Door")->AddComponent<DoorScript>();
  door->doorClose = closed;
  door->doorOpen = open;
  door->gotoNextScene = true;
  door->SceneNumber = 4;
  d.Step();

  Tap({0, 1, 0});
  EXPECT_TRUE(door->stop);
  // Scene number 4 is the one that marks the kitchen door as used, which the test reads back from
  // the game's shared state.
  EXPECT_TRUE(GameManager::kitchenDoorOpened);
  EXPECT_FLOAT_EQ(music->volume, GameManager::bgMusicVolume);
  EXPECT_FALSE(sounds->loopSource->isPlaying());
  // The door now shows its open look at the same place, so without the hold this tap would shut
  // it.
  Tap({0, 1, 0});
  EXPECT_TRUE(open->activeSelf()) << "no closing while leaving";
  EXPECT_EQ(d.log.Count("open"), 1);
  // The first wait lies between 0.7 and 0.8 s: before it nothing is saved and the fader still
  // clears, after it the state is saved and the screen begins to cover. A second wait of the same
  // length follows before the scene changes.
  d.StepSeconds(0.7f);
  EXPECT_EQ(fader->FadingDirection, -1);
  EXPECT_FALSE(GameManager::stateSaved);
  d.StepSeconds(0.1f);
  EXPECT_EQ(fader->FadingDirection, 1);
  EXPECT_TRUE(GameManager::stateSaved);
  d.StepSeconds(0.7f);
  EXPECT_NE(d.world.activeSceneName(), "LoadingScene");
  d.StepSeconds(0.1f);
  EXPECT_EQ(d.world.activeSceneName(), "LoadingScene") << "about 1.6 s after the tap";
  EXPECT_EQ(LoadingScene::SceneNumber, 4);
  Assets::SetRoot("assets");
}

TEST_F(DoorScriptTest, ARoomDoorLeavesARoomWithoutFaderSaverOrMusic) {
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  SceneObject* closed = AddDoor("Closed", {0, 1, 0}, false);
  auto* door = d.world.CreateObject("Door")->AddComponent<DoorScript>();
  // doorOpen is left unset as well, so the door has no open look to show while it leaves.
  door->doorClose = closed;
  door->gotoNextScene = true;
  door->SceneNumber = 6;
  // With the sound manager gone, there is no loop to stop and nothing to play the door's sound,
  // and leaving must not depend on either.
  d.world.Destroy(d.world.Find("SoundManager"));
  d.Step();
  Tap({0, 1, 0});
  // Just past the 1.6 s a room door takes when everything is present: missing parts must not
  // stretch the wait.
  d.StepSeconds(1.7f);
  EXPECT_EQ(d.world.activeSceneName(), "LoadingScene");
  Assets::SetRoot("assets");
}

// A fireplace door is judged by its child looks, and a door that has none, or is not set, must not
// be taken for a shut one. With just those two the vent keeps its shape. Once the right door has
// an active closed look, one frame is enough to switch the vent off, although the left door still
// has no looks.
TEST_F(DoorScriptTest, FireplaceDoorsWithoutTheirLooksChangeNothing) {
  SceneObject* bare = d.world.CreateObject("Bare");
  SceneObject* half = d.world.CreateObject("Half");
  d.world.CreateObject("Closed Look", half);
  SceneObject* vent = AddDoor("Vent", {0, 0, 0}, false);
  auto* check = d.world.CreateObject("Fireplace")->AddComponent<CheckDoorScript>();
  check->leftDoor = bare;
  check->rightDoor = nullptr;
  check->chimneyObject = {vent, nullptr};
  d.Step(2);
  EXPECT_TRUE(vent->GetComponent<HitShape>()->enabled());
  check->rightDoor = half;
  d.Step();
  EXPECT_FALSE(vent->GetComponent<HitShape>()->enabled()) << "a shut look is a shut door";
}

}  // namespace
}  // namespace ph::test
