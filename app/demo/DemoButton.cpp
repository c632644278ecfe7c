/*
 * Answers a press by raising one counter that feeds both the log and the label, then replaying the
 * confetti and the click where those are set.
 */
#include "app/demo/DemoButton.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/core/Log.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"

namespace ph {

PH_DEFINE_COMPONENT(DemoButton, Behaviour, label, confetti, clickSound, presses)
PH_DEFINE_METHODS(DemoButton, PH_METHOD(DemoButton, OnPressed))

void DemoButton::OnPressed() {
  ++presses;
  Log("Demo button pressed " + std::to_string(presses) + " times");
  // The counter is already raised here, so the label reads "Pressed 1 time", then "Pressed 2
  // times".
  if (label) label->text = "Pressed " + std::to_string(presses) + (presses == 1 ? " time" : " times");
  if (confetti) {
    confetti->Stop();
    confetti->Play();
  }
  if (auto* player = sceneObject().GetComponent<SoundPlayer>(); player && clickSound) player->PlayOneShot(clickSound);
}

}  // namespace ph
