/*
 * Toggles the tap on each press and, while it is open, washes a single dish in the sink by fading
 * its dirt a little per frame. It works while GameManager::washDish is set and clears it when the
 * dirt is gone.
 */
#include "activities/TapHandler.h"

#include "core/CameraController.h"
#include "core/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(TapHandler, Behaviour, sinkPlacingObject, completeSound, completePS, tapOpen)

namespace {
constexpr float kWashPerFrame = 0.01f;
}

void TapHandler::OnStarted() { tapOpen = false; }

// A tap on the tap is not the start of a pan.
void TapHandler::OnPointerDown() {
  CameraController::stop = true;
  tapOpen = !tapOpen;
}

void TapHandler::OnPointerUp() { CameraController::stop = false; }

void TapHandler::OnFrame() {
  SceneObject* point = sinkPlacingObject ? sinkPlacingObject->GetChild(0) : nullptr;
  int dishes = point ? point->childCount() : 0;
  if (tapOpen && dishes == 1 && GameManager::washDish) {
    SceneObject* dish = point->GetChild(0);
    SceneObject* dirt = dish->GetChild(0);
    if (auto* stains = dirt ? dirt->GetComponent<SpriteView>() : nullptr) {
      Log(dirt->name);
      // A fully opaque stain takes about 100 frames. The alpha stays on the dish, so one taken out
      // early keeps its progress.
      stains->color.a -= kWashPerFrame;
      if (stains->color.a <= 0) {
        // Clearing the flag keeps the effect and sound from repeating next frame.
        GameManager::washDish = false;
        if (completePS) {
          completePS->sceneObject().SetPosition(dish->position());
          completePS->Play();
        }
        if (SoundManager::instance) SoundManager::instance->PlayEffect(completeSound);
      }
    }
  }
  if (dishes == 0) GameManager::washDish = false;
}

}  // namespace ph
