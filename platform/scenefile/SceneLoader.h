#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ph {

class World;
class SceneObject;

struct SceneLoadResult {
  bool ok = false;
  std::vector<std::string> errors;  // each names the file, the object path and the field
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> templates;
};

// Builds a scene off-stage: nothing runs and nothing is visible until World::CommitStaged. On any error
// everything built is discarded and `errors` tells why.
SceneLoadResult StageSceneFile(World& world, const std::string& path);
SceneLoadResult StageSceneJson(World& world, const nlohmann::json& scene, const std::string& source);

// Stage and commit in one go, adding to what the world holds; errors are logged. False on a bad file.
bool AddSceneFile(World& world, const std::string& path);
bool AddSceneJson(World& world, const nlohmann::json& scene, const std::string& source);

}  // namespace ph
