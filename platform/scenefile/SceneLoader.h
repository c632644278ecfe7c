#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace ph {

using SceneLoadResult = StagedScene;

// Builds a scene off-stage: nothing runs and nothing is visible until World::CommitStaged. On any error
// everything built is discarded and `errors` tells why.
SceneLoadResult StageSceneFile(World& world, const std::string& path);
SceneLoadResult StageSceneJson(World& world, const nlohmann::json& scene, const std::string& source);

// Stage and commit in one go, adding to what the world holds; errors are logged. False on a bad file.
bool AddSceneFile(World& world, const std::string& path);
bool AddSceneJson(World& world, const nlohmann::json& scene, const std::string& source);

// The scenes of a folder: the scene "NAME" is FOLDER/NAME.json.
class SceneFolder : public SceneSource {
 public:
  explicit SceneFolder(std::string folder) : folder_(std::move(folder)) {}
  bool Has(const std::string& name) const override;
  StagedScene Stage(World& world, const std::string& name) override;
  const std::string& folder() const { return folder_; }

 private:
  std::string PathOf(const std::string& name) const;
  std::string folder_;
};

// The world's scenes without a builder come from `folder`.
void UseSceneFolder(World& world, const std::string& folder);

}  // namespace ph
