/*
 * Maps scene numbers to names and gathers the steps taken on leaving a room. The helpers look up
 * the fader or saver at the moment of the call and do without it when absent, so a bare scene can
 * call them too.
 */
#include "flow/SceneFlow.h"

#include "effects/ScreenFader.h"
#include "progress/GameManager.h"
#include "roomstate/StateSaverAndLoader.h"

namespace ph {

namespace {
const char* const kSceneNames[kSceneCount] = {kMainMenuSceneName,  kSelectionSceneName, "3. Bedroom Scene",
                                              "4. Washroom Scene", "5. Kitchen Scene",  "6. Lounge Scene",
                                              "7. Lawn Scene"};
}  // namespace

const char* SceneName(int number) { return number >= 0 && number < kSceneCount ? kSceneNames[number] : nullptr; }

void CoverScreen() {
  if (ScreenFader* fader = ScreenFader::instance.get()) fader->FadingDirection = 1;
}

double CoverSeconds() {
  if (ScreenFader* fader = ScreenFader::instance.get()) return fader->FadingSpeed;
  return ScreenFader::kDefaultFadingSpeed;
}

void SaveRoomState() {
  if (StateSaverAndLoader* saver = StateSaverAndLoader::instance.get()) saver->SaveTheState();
}

void SaveRoomBeforeQuitting() {
  // Without a saver the flag keeps its value, so stateSaved is raised here only after a save was
  // asked for.
  if (!StateSaverAndLoader::instance) return;
  SaveRoomState();
  GameManager::stateSaved = true;
}

}  // namespace ph
