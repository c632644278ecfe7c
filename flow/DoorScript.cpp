/*
 * Turns a pointer press into door movement and keeps whatever lies behind each door in step with
 * it. A press is tested against the left sliding door, the right one and the plain door; the tap
 * handlers flip the open flags, start sound and animation, and leave the rest to timed tasks. The
 * CheckChild methods read those flags to switch placement areas and their items, so a flag has to
 * be changed before its check runs. While a sliding door moves or a scene change is under way,
 * stop keeps new presses out.
 */
#include "flow/DoorScript.h"

#include "core/AreaGate.h"
#include "core/PlacingObjectData.h"
#include "core/PointerTap.h"
#include "core/SoundManager.h"
#include "flow/LoadingScene.h"
#include "flow/SceneFlow.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Log.h"
#include "platform/physics/HitShape.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/ui/Ui.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(DoorScript, Behaviour, slidingDoor, placingObjectForSlidingDoor, slidingDoorLeft, slidingDoorRight,
                    placingObjectForLeftSide, placingObjectForRightSide, openDoorAnimation, closeDoorAnimation,
                    slidingDoorAnimation, doorOpen, doorClose, placingObject, objectPlaced, leftObjects, rightObjects,
                    hasPlacingObject, gotoNextScene, hasObject, SceneNumber, slidingDoorOpenSound,
                    slidingDoorCloseSound, doorSound, doorCloseSound, stop, location, slidingDoorOpened,
                    slidingDoorOpened1, doorOpened, doorClosed, openBothSlidingDoor)

namespace {

void PlayEffect(const SoundClipRef& clip) {
  if (SoundManager::instance) SoundManager::instance->PlayEffect(clip);
}
void PlayLoop(const SoundClipRef& clip) {
  if (SoundManager::instance) SoundManager::instance->PlayLoop(clip);
}
void StopLoop() {
  if (SoundManager::instance) SoundManager::instance->StopLoop();
}

AnimationPlayer* PlayerOf(const Ref<SceneObject>& o) { return o ? o->GetComponent<AnimationPlayer>() : nullptr; }

// Enables the door's player and plays entry `index` of `clips`; a missing entry or player plays nothing.
void PlayDoorAnimation(const Ref<SceneObject>& door, const std::vector<AnimationClipRef>& clips, size_t index) {
  AnimationPlayer* player = PlayerOf(door);
  if (!player) return;
  // The timed tasks switch the player off once a door has finished moving, so it has to be enabled
  // again before each clip.
  player->SetEnabled(true);
  if (index < clips.size() && clips[index]) player->Play(clips[index]->name);
}

void SetPlayerEnabled(const Ref<SceneObject>& door, bool on) {
  if (AnimationPlayer* player = PlayerOf(door)) player->SetEnabled(on);
}

void SetShapeEnabled(const Ref<SceneObject>& o, bool on) {
  if (!o) return;
  if (HitShape* shape = o->GetComponent<HitShape>()) shape->SetEnabled(on);
}

// A switched object, by its tag: a button's control and animation, a door's DoorScript, else its shape.
void Switch(const Ref<SceneObject>& o, bool on) {
  // For a nested door only its DoorScript is switched; which look it shows and its own flags stay
  // as they are.
  if (!o) return;
  if (o->tag == "button") {
    if (UiButton* button = o->GetComponent<UiButton>()) button->interactable = on;
    if (AnimationPlayer* player = o->GetComponent<AnimationPlayer>()) player->SetEnabled(on);
  } else if (o->tag == "door") {
    if (DoorScript* door = o->GetComponent<DoorScript>()) door->SetEnabled(on);
  } else {
    SetShapeEnabled(o, on);
  }
}

void SwitchAll(const std::vector<Ref<SceneObject>>& list, bool on) {
  for (const auto& o : list) Switch(o, on);
}

void GateArea(SceneObject& area, bool on) {
  if (PlacingObjectData* data = area.GetComponent<PlacingObjectData>()) data->SetEnabled(on);
  if (HitShape* shape = area.GetComponent<HitShape>()) shape->SetEnabled(on);
}

// Every item lying in the area, inactive ones and characters included, is locked or freed with it.
void GateItems(SceneObject& area, bool on) { SetItemsInAreaUsable(area, on); }

// The gating pass shared by the sliding doors: each area on or off with `open`, its items too when it has any.
void GateAreas(const std::vector<Ref<SceneObject>>& areas, bool open, const char* onLine, const char* childOnLine,
               const char* childOffLine) {
  for (const auto& ref : areas) {
    SceneObject* area = ref.get();
    if (!area) continue;
    GateArea(*area, open);
    if (open && onLine) Log(onLine);
    // An area with no children holds no items, so only the area itself is switched.
    if (area->childCount() < 1) continue;
    if (const char* line = open ? childOnLine : childOffLine) Log(line);
    GateItems(*area, open);
  }
}

}  // namespace

// Entries that are null or carry no DoorScript are skipped, so a mixed list is accepted.
void SetDoorsUsable(const std::vector<Ref<SceneObject>>& doors, bool usable) {
  for (const auto& o : doors)
    if (o)
      if (auto* door = o->GetComponent<DoorScript>()) door->SetEnabled(usable);
}

void DoorScript::OnStarted() { slidingDoorOpened = false; }

void DoorScript::OnFrame() {
  if (world().input.GetMouseButtonDown()) OnTouchBegin();
}

void DoorScript::OnTouchBegin() {
  // Read once per press and shared by the three hit tests below; it is refreshed even when stop
  // then rejects the press.
  location = PointerInWorld(world());
  if (stop) return;
  if (slidingDoorLeft && TapHits(slidingDoorLeft.get(), location)) TapLeftSlidingDoor();
  if (slidingDoorRight && TapHits(slidingDoorRight.get(), location)) TapRightSlidingDoor();
  TapPlainDoor();
}

// The branch follows slidingDoorOpened as it was before the tap. Closing shuts off the areas and
// objects at once, while opening leaves them off until LeftDoorOpened runs after the movement.
// Either way stop stays true until the matching task clears it.
void DoorScript::TapLeftSlidingDoor() {
  if (slidingDoorOpened) {
    PlayEffect(slidingDoorCloseSound);
    // Cleared before the check below, which switches the areas by this flag; in the other order
    // they would stay usable behind a closing door.
    slidingDoorOpened = false;
    if (openBothSlidingDoor) {
      PlayDoorAnimation(slidingDoor, slidingDoorAnimation, 1);
      CheckChildForSlidingDoor();
    } else {
      PlayDoorAnimation(slidingDoorLeft, closeDoorAnimation, 0);
      CheckChildForLeftDoor();
    }
    stop = true;
    if (hasObject) SwitchAll(leftObjects, false);
    StartTask(LeftDoorClosed());
    return;
  }
  PlayLoop(slidingDoorOpenSound);
  if (openBothSlidingDoor) {
    PlayDoorAnimation(slidingDoor, slidingDoorAnimation, 0);
  } else {
    PlayDoorAnimation(slidingDoorLeft, openDoorAnimation, 0);
    // When the sides move separately, the other panel's shape is off for as long as this one is
    // open; LeftDoorClosed turns it back on.
    SetShapeEnabled(slidingDoorRight, false);
  }
  stop = true;
  slidingDoorOpened = true;
  StartTask(LeftDoorOpened());
}

// The mirror of the left side, with its own flag slidingDoorOpened1 and entry 1 of the opening and
// closing clips. With openBothSlidingDoor set, both sides play the same two shared clips.
void DoorScript::TapRightSlidingDoor() {
  if (slidingDoorOpened1) {
    PlayEffect(slidingDoorCloseSound);
    slidingDoorOpened1 = false;
    if (openBothSlidingDoor) {
      PlayDoorAnimation(slidingDoor, slidingDoorAnimation, 1);
      CheckChildForSlidingDoor1();
    } else {
      PlayDoorAnimation(slidingDoorRight, closeDoorAnimation, 1);
      CheckChildForRightDoor();
    }
    stop = true;
    if (hasObject) SwitchAll(rightObjects, false);
    StartTask(RightDoorClosed());
    return;
  }
  PlayLoop(slidingDoorOpenSound);
  if (openBothSlidingDoor) {
    PlayDoorAnimation(slidingDoor, slidingDoorAnimation, 0);
  } else {
    PlayDoorAnimation(slidingDoorRight, openDoorAnimation, 1);
    SetShapeEnabled(slidingDoorLeft, false);
  }
  stop = true;
  slidingDoorOpened1 = true;
  StartTask(RightDoorOpened());
}

void DoorScript::TapPlainDoor() {
  // Both flags start false, so whichever look is showing can take the first tap. The else-if
  // matters: opening activates doorOpen under the same pointer position, and a separate test could
  // close the door again with the same press.
  if (doorClose && !doorOpened && TapHits(doorClose.get(), location)) {
    Log("open");
    doorClose->SetActive(false);
    if (doorOpen) doorOpen->SetActive(true);
    PlayEffect(doorSound);
    doorOpened = true;
    doorClosed = false;
    if (hasObject) SwitchAll(objectPlaced, true);
    if (gotoNextScene) StartTask(GoToNextScene());
    // Opening frees the areas half a second later through Halt, whereas closing calls CheckChild
    // directly and locks them at once.
    if (hasPlacingObject) StartTask(Halt());
  } else if (doorOpen && !doorClosed && TapHits(doorOpen.get(), location)) {
    Log("close");
    doorOpen->SetActive(false);
    if (doorClose) doorClose->SetActive(true);
    doorOpened = false;
    doorClosed = true;
    PlayEffect(doorCloseSound);
    if (hasObject) SwitchAll(objectPlaced, false);
    if (hasPlacingObject) CheckChild();
  }
}

TimedTask DoorScript::LeftDoorOpened() {
  co_await WaitSeconds(2.2);
  // The flag is read again after the wait, so nothing is freed if the door has stopped being open
  // in the meantime.
  if (!slidingDoorOpened) co_return;
  Log("done");
  if (openBothSlidingDoor) {
    SetPlayerEnabled(slidingDoor, false);
    CheckChildForSlidingDoor();
  } else {
    SetPlayerEnabled(slidingDoorLeft, false);
    CheckChildForLeftDoor();
  }
  if (hasObject) SwitchAll(leftObjects, true);
  // Taps are accepted again only now, after the areas and objects behind the door have been freed.
  stop = false;
  StopLoop();
}

TimedTask DoorScript::RightDoorOpened() {
  co_await WaitSeconds(2.2);
  if (!slidingDoorOpened1) co_return;
  if (openBothSlidingDoor) {
    SetPlayerEnabled(slidingDoor, false);
    CheckChildForSlidingDoor1();
  } else {
    SetPlayerEnabled(slidingDoorRight, false);
    CheckChildForRightDoor();
  }
  if (hasObject) SwitchAll(rightObjects, true);
  StopLoop();
  stop = false;
}

// The closing tap has already locked the areas and objects, so this task only waits out the
// one-second movement, switches the player off and lets the other panel and new taps back in.
TimedTask DoorScript::LeftDoorClosed() {
  co_await WaitSeconds(1);
  if (slidingDoorOpened) co_return;
  if (openBothSlidingDoor) {
    SetPlayerEnabled(slidingDoor, false);
  } else {
    SetPlayerEnabled(slidingDoorLeft, false);
    SetShapeEnabled(slidingDoorRight, true);
  }
  stop = false;
  StopLoop();
}

TimedTask DoorScript::RightDoorClosed() {
  co_await WaitSeconds(1);
  if (slidingDoorOpened1) co_return;
  if (openBothSlidingDoor) {
    SetPlayerEnabled(slidingDoor, false);
  } else {
    SetPlayerEnabled(slidingDoorRight, false);
    SetShapeEnabled(slidingDoorLeft, true);
  }
  stop = false;
}

TimedTask DoorScript::Halt() {
  co_await WaitSeconds(0.5);
  // CheckChild reads the flags as they are now. A door opened at 0 s and closed at 0.3 s has
  // doorOpened false at 0.5 s, so its areas are switched off, not on.
  CheckChild();
}

TimedTask DoorScript::GoToNextScene() {
  StopLoop();
  if (SceneObject* music = world().Find("BGMusic"))
    if (SoundPlayer* player = music->GetComponent<SoundPlayer>()) player->SetVolume(GameManager::bgMusicVolume);
  // Set before the first wait, so no further press can move a door while the scene is on its way
  // out.
  stop = true;
  // Read and cleared by EnviromentScript when a room starts, which then plays the sound of the
  // door closing behind the player.
  GameManager::kitchenDoorOpened = true;
  co_await WaitSeconds(0.8);
  CoverScreen();
  SaveRoomState();
  GameManager::stateSaved = true;
  // The cover gets CoverSeconds() to finish before loading begins; the room state has been saved
  // by then.
  co_await WaitRealSeconds(CoverSeconds());
  LoadingScene::LoadScene(SceneNumber);
}

// Areas follow the left flag alone, so the same call serves both opening and closing.
void DoorScript::CheckChildForLeftDoor() {
  GateAreas(placingObjectForLeftSide, slidingDoorOpened, "On", "Left Child On", "Left Child Off");
}

void DoorScript::CheckChildForRightDoor() {
  GateAreas(placingObjectForRightSide, slidingDoorOpened1, nullptr, "Right Child On", "Right Child Off");
}

void DoorScript::CheckChildForSlidingDoor() {
  GateAreas(placingObjectForSlidingDoor, slidingDoorOpened, nullptr, nullptr, nullptr);
}

// Uses the same area list as CheckChildForSlidingDoor but follows the right flag, so the side that
// was tapped decides.
void DoorScript::CheckChildForSlidingDoor1() {
  GateAreas(placingObjectForSlidingDoor, slidingDoorOpened1, nullptr, nullptr, nullptr);
}

void DoorScript::CheckChild() {
  // Before the first tap neither flag is set. Without this return, doorOpened being false would
  // count as closed and lock areas that nobody has touched.
  if (!doorOpened && !doorClosed) return;
  GateAreas(placingObject, doorOpened, nullptr, nullptr, nullptr);
}

}  // namespace ph
