#include "progress/CharacterBarController.h"

#include "platform/scene/Fields.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(CharacterBarController, Behaviour, isAutoGetStandingPoints, arrayOfStandingPoints,
                    CharacterScalingUpFactor)
PH_RUN_STATIC(Ref<CharacterBarController>, CharacterBarController::instance);

void CharacterBarController::OnCreated() { instance = this; }

void CharacterBarController::OnStarted() {
  if (!isAutoGetStandingPoints) return;
  arrayOfStandingPoints.clear();
  for (SceneObject* child : sceneObject().children()) arrayOfStandingPoints.emplace_back(child);
}

namespace {
int Nearest(const std::vector<Ref<SceneObject>>& points, SceneObject* character, bool freeOnly) {
  if (!character) return -1;
  int result = -1;
  float best = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    SceneObject* p = points[i].get();
    if (!p || (freeOnly && p->childCount() > 0)) continue;
    float d = Vec3::Distance(character->position(), p->position());
    if (result == -1 || d < best) {
      result = static_cast<int>(i);
      best = d;
    }
  }
  return result;
}
}  // namespace

int CharacterBarController::FindTheNearestChildPoint(SceneObject* character) {
  return Nearest(arrayOfStandingPoints, character, false);
}

int CharacterBarController::FindTheNearestChild_WithoutParent(SceneObject* character) {
  return Nearest(arrayOfStandingPoints, character, true);
}

}  // namespace ph
