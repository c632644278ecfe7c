#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/scene/Behaviour.h"

namespace ph {

class CharacterManager;
class Interactable;
class ObjectGenerator;
class PlacingObjectData;
class StateChangerObject;
class SwitcherObject;
struct MyLevelData;

// The memory of one room scene: where its items were left (and in what), which were hidden or locked, the
// switches, state changers and generators, and the camera's x. The lists say which objects take part; every
// array of the save file is parallel to one of them. At start it logs the file's path and, when the file
// exists, restores the room from it 1 s later; otherwise it settles the room for a first visit. SaveTheState
// is called whenever the room is left (doors, scene buttons, the back key, quitting the game).
class StateSaverAndLoader : public Behaviour {
  PH_COMPONENT_TYPE(StateSaverAndLoader)
 public:
  static Ref<StateSaverAndLoader> instance;
  std::vector<Ref<Interactable>> arrayOfObjectStateToSave;
  std::vector<Ref<PlacingObjectData>> arrayOfPlacingObjectsToRefresh;
  std::vector<Ref<ObjectGenerator>> arrayOfGeneratorsObjects;
  std::vector<Ref<SwitcherObject>> arrayOfSwitcherObjects;
  std::vector<Ref<StateChangerObject>> arrayOfStateChangerObjects;
  std::vector<Ref<SceneObject>> arrayOfAllObjects;
  std::vector<Ref<SceneObject>> arrayOfInteractableForInitStoringOrder;
  std::string savingFileName;
  std::string pathName;
  Ref<Camera> myCamera;

  // Writes the room to pathName. A drag or a landing under way is finished first; the file is replaced only
  // once the new one is whole. While a restore is still waiting to happen the file is left as it is.
  void SaveTheState();
  TimedTask LoadTheState();
  TimedTask ChangeSortingOrder(Ref<Interactable> temp, int x, std::string y);
  // Sorts an item by its height, lower items in front, keeping its parts' orders relative to each other.
  void ChangeMySortingOrder(SceneObject* item);

  // The room as SaveTheState records it (after closing the drawer and locking the lockers), written nowhere.
  MyLevelData RecordTheState();
  // LoadTheState's work after its wait: the file read, checked whole and applied; a file that cannot be
  // restored is kept beside as pathName + ".bad" and the room gets its first-visit initialisation.
  void RestoreFromFile();
  // Why `data` does not fit this room's lists, or "" when it does.
  std::string Check(const MyLevelData& data) const;
  // Applies a checked save to the room.
  void Restore(const MyLevelData& data);

  void OnCreated() override;
  void OnStarted() override;

 private:
  TimedTask FirstVisit();
  void FirstVisitInitialisation();
  void RefreshAreas();
  void Reject(const std::string& reason);
  void FinishMoves();
  void SettleCharacter(CharacterManager& character);
  std::string LayerOrDefault(const std::optional<std::string>& name) const;
  bool restorePending_ = false;
};

}  // namespace ph
