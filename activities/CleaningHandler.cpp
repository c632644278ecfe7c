/*
 * Keeps track of whether a cleaning tool is held and shows its markers for that time. StartLoop in
 * CleaningCollision reads held() to decide whether a stroke may make sound.
 */
#include "activities/CleaningHandler.h"

#include "activities/CleaningCollision.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"

namespace ph {

PH_DEFINE_COMPONENT(CleaningHandler, Behaviour, cleaningIndicators)

void CleaningHandler::OnPointerDown() {
  held_ = true;
  for (const auto& marker : cleaningIndicators)
    if (marker) marker->SetActive(true);
}

void CleaningHandler::OnPointerUp() {
  held_ = false;
  for (const auto& marker : cleaningIndicators)
    if (marker) marker->SetActive(false);
  // Every mess is told, and each one checks for itself whether this tool's shape is inside it.
  for (CleaningCollision* mess : world().FindObjectsOfType<CleaningCollision>()) mess->ToolLetGo(sceneObject());
}

}  // namespace ph
