/*
 * Polls the back key each frame and, while the pop-up object is inactive, opens the question.
 * Opening activates the pop-up and blackTexture and switches off the listed buttons; answering No
 * reverses those changes. The pop-up object's own active flag is the only record of the open
 * state, so a repeated call to the opener does nothing.
 */
#include "flow/ExitPopUp.h"

#include "platform/core/Log.h"
#include "platform/scene/AssetFields.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/system/Application.h"

namespace ph {

PH_DEFINE_COMPONENT(ExitPopUp, Behaviour, ExitPopBg, blackTexture, arrayOfButtonsToHide, pp_Page, buttonAudioSource,
                    buttonClickSound)
PH_DEFINE_METHODS(ExitPopUp, PH_METHOD(ExitPopUp, YesButton), PH_METHOD(ExitPopUp, NoButton),
                  PH_METHOD(ExitPopUp, ShowExitPopUp))

void ExitPopUp::OnStarted() {
  if (ExitPopBg) ExitPopBg->SetActive(false);
  if (blackTexture) blackTexture->SetActive(false);
}

void ExitPopUp::OnFrame() {
  if (world().input.GetBackKey() && ExitPopBg && !ExitPopBg->activeSelf()) ShowExitPopUp();
}

void ExitPopUp::ShowExitPopUp() {
  if (ExitPopBg && ExitPopBg->activeSelf()) return;
  Log("Exit Button Pressed");
  if (ExitPopBg) ExitPopBg->SetActive(true);
  if (blackTexture) blackTexture->SetActive(true);
  for (const auto& b : arrayOfButtonsToHide)
    if (b) b->SetActive(false);
}

void ExitPopUp::Click() {
  if (buttonAudioSource && buttonClickSound) buttonAudioSource->PlayOneShot(buttonClickSound);
}

void ExitPopUp::YesButton() {
  Click();
  Application::Quit();
}

void ExitPopUp::NoButton() {
  Click();
  if (ExitPopBg) ExitPopBg->SetActive(false);
  if (blackTexture) blackTexture->SetActive(false);
  // Each listed button is switched on whatever its state was before the question opened, since
  // that state is not recorded.
  for (const auto& b : arrayOfButtonsToHide)
    if (b) b->SetActive(true);
}

}  // namespace ph
