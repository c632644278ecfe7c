#pragma once

// What the game ships, as the scene checks, the soak and the content audit walk it: the scenes of the scene
// folder, which of them serve both houses, the behaviour classes of the game's folders, and where each
// behaviour sits in a loaded scene.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flow/SceneFlow.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "progress/GameManager.h"

namespace ph::content {

// The folders whose components are the game's behaviours (platform/ and app/ are the runtime and its demo).
inline const std::vector<std::string>& GameFolders() {
  static const std::vector<std::string> folders = {"core", "characters", "progress",   "roomstate",
                                                   "flow", "ads",        "activities", "effects"};
  return folders;
}

// Every scene of the folder, by name (the file name without .json), sorted.
inline std::vector<std::string> ShippedScenes(const std::string& scenesFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scenesFolder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The rooms: scene table entries from the bedroom on. They are the same scenes in both houses, dressed for
// GameManager.houseSelected.
inline bool IsRoom(const std::string& scene) {
  for (int n = 2; n < kSceneCount; ++n)
    if (scene == SceneName(n)) return true;
  return false;
}
inline bool ServesBothHouses(const std::string& scene) { return IsRoom(scene); }

// The placeable behaviour classes defined in the game's folders (PH_DEFINE_COMPONENT), sorted, with the
// folder each lives in.
inline std::map<std::string, std::string> GameBehaviours(const std::string& sourceRoot) {
  std::map<std::string, std::string> found;
  static const std::regex define(R"(PH_DEFINE_COMPONENT\(\s*(\w+)\s*,)");
  for (const std::string& folder : GameFolders()) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(sourceRoot) / folder;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      std::string s = text.str();
      for (std::sregex_iterator m(s.begin(), s.end(), define), end; m != end; ++m) found[(*m)[1]] = folder;
    }
  }
  return found;
}

// Where a behaviour sits: the objects carrying it, live and shown, live and hidden (inactive in the
// hierarchy, or the component disabled), or in a template copied at run time.
struct Placement {
  std::vector<std::string> shown, hidden, templates;
  bool empty() const { return shown.empty() && hidden.empty() && templates.empty(); }
};

// Every component type of the running scene (and its templates) by exact type name.
inline std::map<std::string, Placement> PlacementsIn(const World& world) {
  std::map<std::string, Placement> out;
  auto add = [&](SceneObject& o, bool isTemplate) {
    for (const auto& c : o.components()) {
      Placement& p = out[c->Type().name];
      std::vector<std::string>& list =
          isTemplate ? p.templates : (o.activeInHierarchy() && c->enabled() ? p.shown : p.hidden);
      std::string path = isTemplate ? "@" + o.Path() : o.Path();
      if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
    }
  };
  for (SceneObject* root : world.roots()) root->ForEachInHierarchy([&](SceneObject& o) { add(o, false); });
  for (SceneObject* t : world.templates()) t->ForEachInHierarchy([&](SceneObject& o) { add(o, true); });
  return out;
}

// Where every behaviour sits in every shipped scene, for each house: each scene is loaded on its own, as a
// player reaches it, and left to settle (a room dresses itself for the house as it starts) before it is read.
struct SceneUse {
  std::string scene;
  Placement where;
};
struct Audit {
  std::map<std::string, std::vector<SceneUse>> byHouse[2];  // behaviour -> the scenes holding it
};

inline Audit AuditScenes(const std::string& scenesFolder, float settleSeconds = 1.5f) {
  Audit audit;
  for (const std::string& scene : ShippedScenes(scenesFolder)) {
    for (int house : {0, 1}) {
      if (house == 1 && !ServesBothHouses(scene)) {
        for (auto& [type, uses] : audit.byHouse[0])
          for (const SceneUse& use : uses)
            if (use.scene == scene) audit.byHouse[1][type].push_back(use);
        continue;
      }
      HeadlessDriver d;
      d.SetScenesFolder(scenesFolder);
      GameManager::houseSelected = house;
      if (!d.LoadScene(scene)) continue;
      d.Step();
      std::map<std::string, Placement> placed = PlacementsIn(d.world);
      // Read again once settled, unless the scene has moved on by itself (the loading screen does).
      for (int frame = 0; frame < int(settleSeconds * 60) && d.world.activeSceneName() == scene; ++frame) d.Step();
      if (d.world.activeSceneName() == scene) placed = PlacementsIn(d.world);
      for (auto& [type, where] : placed) audit.byHouse[house][type].push_back({scene, where});
    }
  }
  return audit;
}

}  // namespace ph::content
