/*
 * Keeps a room's changes between visits in a file named after the active scene. With a file there,
 * OnStarted starts LoadTheState, and RestoreFromFile then reads it, has Check compare it with the
 * room's lists and lets Restore apply it; without one, FirstVisit orders and drops the authored
 * items. Saved entries are matched to objects by their place in the lists, so those must keep
 * their order between saving and loading. An empty pathName turns saving off, and restorePending_
 * holds it back while a restore is waiting.
 */
#include "roomstate/StateSaverAndLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "characters/CharacterManager.h"
#include "core/CameraController.h"
#include "core/Interactable.h"
#include "core/ItemMover.h"
#include "core/PlacingObjectData.h"
#include "core/SpriteParts.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "progress/CharacterBarController.h"
#include "roomstate/LockerObject.h"
#include "roomstate/MyLevelData.h"
#include "roomstate/ObjectGenerator.h"
#include "roomstate/RoomSaveFile.h"
#include "roomstate/StateChangerObject.h"
#include "roomstate/SwitcherObject.h"

namespace ph {

PH_DEFINE_COMPONENT(StateSaverAndLoader, Behaviour, arrayOfObjectStateToSave, arrayOfPlacingObjectsToRefresh,
                    arrayOfGeneratorsObjects, arrayOfSwitcherObjects, arrayOfStateChangerObjects, arrayOfAllObjects,
                    arrayOfInteractableForInitStoringOrder, savingFileName, pathName, myCamera)

PH_RUN_STATIC(Ref<StateSaverAndLoader>, StateSaverAndLoader::instance);

namespace fs = std::filesystem;

namespace {

// A scene's name makes the file's name: it may not lead anywhere else.
bool IsPlainFileName(const std::string& name) {
  // Either slash can separate folders, depending on the platform, and a NUL would cut the path
  // short in system calls. "Kitchen" passes; "../Kitchen" and an empty name fail.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Picks the list the way StateChangerObject::OnPointerDown does, so Check's limit is the count at
// which the taps wrap.
int StepCount(const StateChangerObject& c) {
  return static_cast<int>(c.isSpriteBased ? c.arrayOfSpritesToChangeWith.size() : c.arrayOfAnimatioinClips.size());
}

// INT_MAX + 1 would be signed overflow, which is undefined, so that order stays as it is; 40
// becomes 41.
int PlusOne(int order) { return order == INT_MAX ? order : order + 1; }

}  // namespace

void StateSaverAndLoader::OnCreated() { instance = this; }

void StateSaverAndLoader::OnStarted() {
  myCamera = Camera::main();
  savingFileName = world().activeSceneName();
  // An empty pathName is what SaveTheState and RestoreFromFile take as "no file"; the room then
  // starts as on a first visit.
  if (!IsPlainFileName(savingFileName)) {
    LogError("The room '" + Excerpt(savingFileName) + "' is not saved: its name cannot be a file name");
    pathName.clear();
  } else {
    pathName = DataFolder::File(savingFileName + ".dat");
  }
  Log("Saving Path Name = " + pathName);
  std::error_code ec;
  if (!pathName.empty() && fs::exists(pathName, ec)) {
    // Set before the task starts, because a save made during its wait would put the authored room
    // over the saved one.
    restorePending_ = true;
    StartTask(LoadTheState());
    return;
  }
  StartTask(FirstVisit());
}

// One frame on, every item of the scene has started (their resting places, their sizes), whatever the order
// of the scene file.
TimedTask StateSaverAndLoader::FirstVisit() {
  co_await NextFrame();
  FirstVisitInitialisation();
}

void StateSaverAndLoader::FirstVisitInitialisation() {
  for (const auto& o : arrayOfInteractableForInitStoringOrder) ChangeMySortingOrder(o.get());
  RefreshAreas();
}

void StateSaverAndLoader::RefreshAreas() {
  for (const auto& area : arrayOfPlacingObjectsToRefresh) {
    if (!area) continue;
    // Taken first: each drop may move items between the areas.
    std::vector<Ref<Interactable>> items;
    // Disabled items are left out. The list holds Refs, tested again before each drop in case an
    // earlier drop removed the item.
    for (Interactable* item : area->sceneObject().GetComponentsInChildren<Interactable>())
      if (item->enabled()) items.emplace_back(item);
    for (const auto& item : items)
      if (item) item->InteractedWith();
  }
}

// Moves an item's parts to the order its height gives while keeping their stacking. Plain sprites
// and skinned parts form two groups, each measured from its own first part: with base 100, orders
// 5, 7 and 4 become 100, 102 and 99.
void StateSaverAndLoader::ChangeMySortingOrder(SceneObject* item) {
  if (!item) return;
  const int base = Interactable::DepthValue(item->position().y);
  std::vector<SpritePart> parts = SpritePartsOf(*item);
  for (bool skinned : {false, true}) {
    bool first = true;
    // Holds the first part's old order, since the loop overwrites that part at once; 64 bits keep
    // the subtraction from overflowing.
    long long f = 0;
    for (const SpritePart& part : parts) {
      if (part.skinned != skinned) continue;
      if (first) f = *part.sortingOrder;
      first = false;
      *part.sortingLayerName = "Default";
      *part.sortingOrder = SaturatingInt(static_cast<double>(base + (*part.sortingOrder - f)));
    }
  }
}

// The arguments are taken by value because the task outlives the call that starts it, and the item
// is tested because it may be gone a frame later.
TimedTask StateSaverAndLoader::ChangeSortingOrder(Ref<Interactable> temp, int x, std::string y) {
  co_await NextFrame();
  if (temp) temp->ChangeMySortingOrderAccordingToPlace(PlusOne(x), y);
}

// Saving ------------------------------------------------------------------------------------------------------

// A drag would be recorded in "Drag_Layer", a release in "Default_Layer", a fall in mid-air: the item is let go
// and every move under way is run to its end, as it would be a moment later. The drawer closes first, which
// locks the characters standing in it: that is how the restore tells them from the room's.
void StateSaverAndLoader::FinishMoves() {
  if (ItemMover::instance) ItemMover::instance->FinishDragNow();
  if (CharacterBarController* bar = CharacterBarController::instance.get(); bar && bar->enabled()) bar->ClosePanel();
  for (const auto& item : arrayOfObjectStateToSave)
    if (item) MotionTween::CompleteAll(item->sceneObject());
}

// Not a pure read: FinishMoves and LockObjects change the live room first, so that the values
// describe it at rest. The arrays run parallel to the room's lists.
MyLevelData StateSaverAndLoader::RecordTheState() {
  FinishMoves();
  MyLevelData data(arrayOfObjectStateToSave.size(), arrayOfAllObjects.size(), arrayOfGeneratorsObjects.size(),
                   arrayOfSwitcherObjects.size(), arrayOfStateChangerObjects.size());
  // Comes before the items are read, so that isAllowToDrag is recorded as the lockers leave it.
  for (LockerObject* locker : world().FindObjectsOfType<LockerObject>()) locker->LockObjects();

  // Maps an object to its place in arrayOfAllObjects. An object listed twice keeps its first
  // place: at 2 and 5, both entries are written with childIndex 2.
  std::unordered_map<const SceneObject*, int> position;
  position.reserve(arrayOfAllObjects.size());
  for (size_t k = 0; k < arrayOfAllObjects.size(); ++k)
    if (arrayOfAllObjects[k]) position.emplace(arrayOfAllObjects[k].get(), static_cast<int>(k));  // the first
  for (size_t k = 0; k < arrayOfAllObjects.size(); ++k) {
    const SceneObject* o = arrayOfAllObjects[k].get();
    if (!o) {
      // An empty slot still needs an entry with a valid child index, as Check tests both the
      // length and the range; Restore skips it while the slot is empty.
      data.arrayOfStructure[k] = {static_cast<int>(k), -1};
      continue;
    }
    // A parent outside the list gives -1, just like no parent, so Restore puts such an object at
    // the top of the scene.
    auto parent = o->parent() ? position.find(o->parent()) : position.end();
    data.arrayOfStructure[k] = {position.at(o), parent == position.end() ? -1 : parent->second};
  }

  for (size_t i = 0; i < arrayOfObjectStateToSave.size(); ++i) {
    Interactable* item = arrayOfObjectStateToSave[i].get();
    if (!item) continue;
    SceneObject& o = item->sceneObject();
    // Relative to the parent recorded in arrayOfStructure, so Restore has to set parents before
    // positions.
    Vec3 p = o.localPosition();
    data.arrayOfPositionsX[i] = p.x;
    data.arrayOfPositionsY[i] = p.y;
    data.arrayOfPositionsZ[i] = p.z;
    data.arrayOfLocalScaleX[i] = o.localScale().x;
    data.arrayOfBaseSortingOrder[i] = item->GetLowesetSortingOrder();
    std::vector<SpritePart> parts = SpritePartsOf(o);  // sprites first, then skinned parts
    if (!parts.empty()) data.arrayOfSortingLayerName[i] = *parts.front().sortingLayerName;
    data.arrayOfIsAllowToDrag[i] = item->isAllowToDrag;
    data.arrayOfActiveStatus[i] = o.activeSelf();
  }
  for (size_t i = 0; i < arrayOfGeneratorsObjects.size(); ++i)
    if (arrayOfGeneratorsObjects[i])
      data.arrayOfGeneratorObjectUsed[i] = arrayOfGeneratorsObjects[i]->currentIndexToActive;
  for (size_t i = 0; i < arrayOfSwitcherObjects.size(); ++i)
    data.arrayOfSwitcherObjectsUsed[i] = !arrayOfSwitcherObjects[i] || arrayOfSwitcherObjects[i]->touchCount;
  for (size_t i = 0; i < arrayOfStateChangerObjects.size(); ++i)
    if (arrayOfStateChangerObjects[i])
      data.arrayOfStateChangerObjectsUsed[i] = arrayOfStateChangerObjects[i]->touchCount;
  Camera* cam = myCamera ? myCamera.get() : Camera::main();
  data.CameraX = cam ? cam->sceneObject().position().x : 0.0f;
  return data;
}

void StateSaverAndLoader::SaveTheState() {
  if (pathName.empty()) return;
  if (restorePending_) {
    // The room shows its authored state until the saved one is back: the file already holds the room.
    Log("The room is not restored yet; " + pathName + " is kept as it is");
    return;
  }
  Log("State is Saving,...");
  // Recorded only after both early returns, because recording already ends the drag and closes the
  // drawer.
  MyLevelData data = RecordTheState();
  DataFolder::Ensure();
  std::string error;
  if (!WriteRoomSave(pathName, data, &error))
    LogError("The room could not be saved to " + pathName + " (" + error + "); the last save is kept");
}

// Loading -----------------------------------------------------------------------------------------------------

TimedTask StateSaverAndLoader::LoadTheState() {
  Log("State is Loading,...");
  co_await WaitSeconds(1);
  restorePending_ = false;
  RestoreFromFile();
}

// Check finishes before Restore touches anything, so a refused file never leaves the room half
// restored. With no file the room stays as it stands.
void StateSaverAndLoader::RestoreFromFile() {
  restorePending_ = false;
  std::error_code ec;
  if (pathName.empty() || !fs::exists(pathName, ec)) return;
  std::string error;
  std::optional<MyLevelData> data = ReadRoomSave(pathName, &error);
  if (!data) return Reject(error);
  if (std::string why = Check(*data); !why.empty()) return Reject(why);
  Restore(*data);
}

// Moves the file aside so that the next save to pathName does not overwrite it. The rename
// replaces an earlier .bad file, so only the latest refused save is kept.
void StateSaverAndLoader::Reject(const std::string& reason) {
  std::string bad = pathName + ".bad";
  std::error_code ec;
  fs::rename(pathName, bad, ec);
  if (ec)
    LogError("The saved room " + pathName + " cannot be restored (" + reason + ") nor put aside as " + bad + ": " +
             ec.message() + "; the room starts as it was made");
  else
    LogError("The saved room " + pathName + " cannot be restored (" + reason + "); it is kept as " + bad +
             " and the room starts as it was made");
  FirstVisitInitialisation();
}

// Returns the first reason the save does not fit this room, or an empty string. The length tests
// must stay first: the indexing below, and in Restore, depends on them.
std::string StateSaverAndLoader::Check(const MyLevelData& d) const {
  const size_t n = arrayOfObjectStateToSave.size(), a = arrayOfAllObjects.size();
  auto length = [](const char* name, size_t got, size_t want, const char* list) -> std::string {
    if (got == want) return {};
    return std::string(name) + " has " + std::to_string(got) + " entries for the room's " + std::to_string(want) + " " +
           list;
  };
  for (std::string why : {length("arrayOfPositionsX", d.arrayOfPositionsX.size(), n, "items"),
                          length("arrayOfPositionsY", d.arrayOfPositionsY.size(), n, "items"),
                          length("arrayOfPositionsZ", d.arrayOfPositionsZ.size(), n, "items"),
                          length("arrayOfLocalScaleX", d.arrayOfLocalScaleX.size(), n, "items"),
                          length("arrayOfBaseSortingOrder", d.arrayOfBaseSortingOrder.size(), n, "items"),
                          length("arrayOfSortingLayerName", d.arrayOfSortingLayerName.size(), n, "items"),
                          length("arrayOfIsAllowToDrag", d.arrayOfIsAllowToDrag.size(), n, "items"),
                          length("arrayOfActiveStatus", d.arrayOfActiveStatus.size(), n, "items"),
                          length("arrayOfGeneratorObjectUsed", d.arrayOfGeneratorObjectUsed.size(),
                                 arrayOfGeneratorsObjects.size(), "generators"),
                          length("arrayOfSwitcherObjectsUsed", d.arrayOfSwitcherObjectsUsed.size(),
                                 arrayOfSwitcherObjects.size(), "switches"),
                          length("arrayOfStateChangerObjectsUsed", d.arrayOfStateChangerObjectsUsed.size(),
                                 arrayOfStateChangerObjects.size(), "state changers"),
                          length("arrayOfStructure", d.arrayOfStructure.size(), a, "objects")})
    if (!why.empty()) return why;

  auto number = [](const char* name, size_t i, float v) -> std::string {
    if (IsUsableCoordinate(v)) return {};
    return std::string(name) + "[" + std::to_string(i) + "] is " + ToString(v) + ", not a usable number";
  };
  // arrayOfPositionsZ is tested for length alone, because Restore places the items at z 0.
  for (size_t i = 0; i < n; ++i)
    for (std::string why : {number("arrayOfPositionsX", i, d.arrayOfPositionsX[i]),
                            number("arrayOfPositionsY", i, d.arrayOfPositionsY[i]),
                            number("arrayOfLocalScaleX", i, d.arrayOfLocalScaleX[i])})
      if (!why.empty()) return why;
  if (!IsUsableCoordinate(d.CameraX)) return "CameraX is " + ToString(d.CameraX) + ", not a usable number";

  for (size_t i = 0; i < arrayOfGeneratorsObjects.size(); ++i) {
    if (!arrayOfGeneratorsObjects[i]) continue;
    // The item count itself is a valid index: a generator of 3 items stands at 3 once the last is
    // handed out.
    int v = d.arrayOfGeneratorObjectUsed[i];
    int items = static_cast<int>(arrayOfGeneratorsObjects[i]->arrayOfObjectsHolding.size());
    if (v < 0 || v > items)
      return "arrayOfGeneratorObjectUsed[" + std::to_string(i) + "] is " + std::to_string(v) + " for a generator of " +
             std::to_string(items) + " items";
  }
  for (size_t i = 0; i < arrayOfStateChangerObjects.size(); ++i) {
    if (!arrayOfStateChangerObjects[i]) continue;
    // With 3 steps, 0 means untouched and 3 the last step shown. The limit also bounds the number
    // of taps Restore replays.
    int v = d.arrayOfStateChangerObjectsUsed[i], steps = StepCount(*arrayOfStateChangerObjects[i]);
    if (v < 0 || v > steps)
      return "arrayOfStateChangerObjectsUsed[" + std::to_string(i) + "] is " + std::to_string(v) +
             " for a state changer of " + std::to_string(steps) + " steps";
  }

  // Parents: every index a place in the list, and no object ending up inside itself.
  std::unordered_map<SceneObject*, SceneObject*> parentOf;  // where each listed object ends up
  for (size_t k = 0; k < a; ++k) {
    const serializationInfo& s = d.arrayOfStructure[k];
    if (s.childIndex < 0 || static_cast<size_t>(s.childIndex) >= a)
      return "arrayOfStructure[" + std::to_string(k) + "].childIndex is " + std::to_string(s.childIndex) +
             ", not a place among the room's " + std::to_string(a) + " objects";
    if (s.parentIndex < -1 || (s.parentIndex >= 0 && static_cast<size_t>(s.parentIndex) >= a))
      return "arrayOfStructure[" + std::to_string(k) + "].parentIndex is " + std::to_string(s.parentIndex) +
             ", not a place among the room's " + std::to_string(a) + " objects nor -1";
    SceneObject* child = arrayOfAllObjects[static_cast<size_t>(s.childIndex)].get();
    SceneObject* parent = s.parentIndex < 0 ? nullptr : arrayOfAllObjects[static_cast<size_t>(s.parentIndex)].get();
    // Keeps the same entries as Restore. When a child is named twice the later parent wins, which
    // is also where Restore's second pass leaves it.
    if (child && (s.parentIndex < 0 || parent)) parentOf[child] = parent;
  }
  // Each walk climbs towards a root, and meeting a 1 means it has come back on itself: with A
  // under B and B under A it goes A, B, A and the save is refused. Marking a finished walk 2 lets
  // later walks stop there.
  std::unordered_map<SceneObject*, int> state;  // 1: on the walk being made, 2: known to reach a root
  for (const auto& [start, unused] : parentOf) {
    std::vector<SceneObject*> walk;
    for (SceneObject* o = start; o && state[o] != 2;) {
      if (state[o] == 1) return "arrayOfStructure puts " + Excerpt(o->name) + " inside itself";
      state[o] = 1;
      walk.push_back(o);
      auto it = parentOf.find(o);
      // Restore leaves an object without a link under its present parent, so the climb follows
      // that one.
      o = it != parentOf.end() ? it->second : o->parent();
    }
    for (SceneObject* o : walk) state[o] = 2;
  }
  return {};
}

// A character in the room (the drawer's were locked by closing it) is dropped again where it stands: on a
// bed, in the tub, on the floor. One that lands nowhere would be sent to where the last drag began, in
// whatever room that was: here it stays where it was left.
void StateSaverAndLoader::SettleCharacter(CharacterManager& character) {
  Log(character.sceneObject().name + " Interacted With Called");
  // ItemMover's own value is only borrowed for the drop, so it is kept here and put back
  // afterwards.
  Vec3 lastPickUp = ItemMover::previousPosition;
  ItemMover::previousPosition = character.sceneObject().position();
  character.InteractedWith();
  ItemMover::previousPosition = lastPickUp;
}

std::string StateSaverAndLoader::LayerOrDefault(const std::optional<std::string>& name) const {
  if (!name || name->empty()) return "Default";
  // A layer the world does not list is replaced too, so a save still loads after a layer is
  // renamed or removed.
  const auto& known = world().sortingLayers.Order();
  return std::find(known.begin(), known.end(), *name) != known.end() ? *name : "Default";
}

// Uses the saved indexes untested, so Check must have passed. The order matters: parents before
// local positions, taps before active flags, positions before characters are dropped.
void StateSaverAndLoader::Restore(const MyLevelData& d) {
  // Parents. Objects that change parent leave their old one first, so that no step of the way puts an object
  // inside its own child; world positions are kept throughout, so the order does not change where things are.
  struct Link {
    SceneObject* child;
    SceneObject* parent;
  };
  std::vector<Link> links;
  links.reserve(d.arrayOfStructure.size());
  for (const serializationInfo& s : d.arrayOfStructure) {
    SceneObject* child = arrayOfAllObjects[static_cast<size_t>(s.childIndex)].get();
    SceneObject* parent = s.parentIndex < 0 ? nullptr : arrayOfAllObjects[static_cast<size_t>(s.parentIndex)].get();
    if (!child || (s.parentIndex >= 0 && !parent)) continue;  // an entry of the list that is gone
    links.push_back({child, parent});
  }
  // Say A is under B now and the save has B under A: linking B first would close a ring. With this
  // pass both are at the top when B joins A.
  for (const Link& l : links)
    if (l.child->parent() != l.parent) l.child->SetParent(nullptr, true);
  for (const Link& l : links) {
    if (!l.parent) Log(l.child->name + " Loading");
    if (l.child->parent() != l.parent) l.child->SetParent(l.parent, true);
  }

  if (Camera* cam = myCamera ? myCamera.get() : Camera::main()) {
    SceneObject& o = cam->sceneObject();
    // Only x is saved; y and z stay as they are. std::clamp needs its limits in order, so reversed
    // ones are passed over.
    float x = d.CameraX;
    // Saved with another window's width, the view could show past the room's ends.
    if (CameraController* cc = CameraController::instance.get(); cc && cc->minimum_CameraX <= cc->maximum_CameraX)
      x = std::clamp(x, cc->minimum_CameraX, cc->maximum_CameraX);
    o.SetPosition({x, o.position().y, o.position().z});
  }

  for (size_t i = 0; i < arrayOfGeneratorsObjects.size(); ++i)
    if (arrayOfGeneratorsObjects[i])
      arrayOfGeneratorsObjects[i]->currentIndexToActive = d.arrayOfGeneratorObjectUsed[i];
  // A switch saved as false gets one tap, one saved as true none.
  for (size_t i = 0; i < arrayOfSwitcherObjects.size(); ++i)
    if (arrayOfSwitcherObjects[i] && !d.arrayOfSwitcherObjectsUsed[i]) arrayOfSwitcherObjects[i]->OnPointerDown();
  // A prop starting at 0 reaches a saved 2 by two taps, which bring back picture and count
  // together. This precedes the SetActive calls below because a state changer ignores taps while
  // inactive.
  for (size_t i = 0; i < arrayOfStateChangerObjects.size(); ++i)
    if (StateChangerObject* c = arrayOfStateChangerObjects[i].get())
      for (int tap = 0; tap < d.arrayOfStateChangerObjectsUsed[i]; ++tap) c->OnPointerDown();

  // A loop of its own, so that every item is in place before the next loop drops the first
  // character.
  for (size_t i = 0; i < arrayOfObjectStateToSave.size(); ++i) {
    Interactable* item = arrayOfObjectStateToSave[i].get();
    if (!item) continue;
    // One number serves both axes: a saved 0.8 gives a scale of (0.8, 0.8, 1).
    float s = d.arrayOfLocalScaleX[i];
    item->sceneObject().SetLocalPosition({d.arrayOfPositionsX[i], d.arrayOfPositionsY[i], 0});
    item->sceneObject().SetLocalScale({s, s, 1});
  }
  for (size_t i = 0; i < arrayOfObjectStateToSave.size(); ++i) {
    Interactable* item = arrayOfObjectStateToSave[i].get();
    if (!item) continue;
    // Set before the character test reads it: a character saved as locked is not dropped.
    item->isAllowToDrag = d.arrayOfIsAllowToDrag[i];
    item->sceneObject().SetActive(d.arrayOfActiveStatus[i]);
    if (auto* character = item->sceneObject().GetComponent<CharacterManager>(); character && item->isAllowToDrag)
      SettleCharacter(*character);
    std::string layer = LayerOrDefault(d.arrayOfSortingLayerName[i]);
    // Applied now and again a frame later: RefreshAreas below drops items once more and may change
    // their order, and the delayed call then puts the saved one back.
    int order = d.arrayOfBaseSortingOrder[i];
    StartTask(ChangeSortingOrder(item, order, layer));
    item->ChangeMySortingOrderAccordingToPlace(PlusOne(order), layer);
  }
  RefreshAreas();
}

}  // namespace ph
