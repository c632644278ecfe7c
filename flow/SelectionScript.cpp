/*
 * Runs the selection scene as a chain of tweens and timed tasks. On start the pictures move in,
 * and the last one to arrive triggers DroppedIn, which makes them tappable. A tap goes through
 * openScene to Retract and then NextScene, each starting the next only when its own part is over.
 * The chosen scene number waits in a field meanwhile, and two flags keep the back key and the tap
 * from acting twice.
 */
#include "flow/SelectionScript.h"

#include <memory>

#include "flow/LoadingScene.h"
#include "flow/SceneFlow.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/World.h"
#include "platform/tween/MotionTween.h"
#include "platform/ui/Ui.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"

namespace ph {

PH_DEFINE_COMPONENT(SelectionScript, Behaviour, selectionImages, selectionTitle, number)
PH_DEFINE_METHODS(SelectionScript, PH_METHOD(SelectionScript, OnClickSelectionButton),
                  PH_METHOD(SelectionScript, openScene))

namespace {
// Calls `done` once, when the last of `count` tweens has completed.
std::function<void()> AfterAll(size_t count, std::function<void()> done) {
  // Shared, so that copies of the callback count down together: with three pictures it goes 3, 2,
  // 1, 0.
  auto left = std::make_shared<size_t>(count);
  return [left, done = std::move(done)] {
    // The test for zero comes first because the unsigned count would wrap round on an extra call.
    if (*left > 0 && --*left == 0) done();
  };
}
}  // namespace

void SelectionScript::OnStarted() {
  Camera* camera = Camera::Main(world());
  if (camera) camera->SetAspect(GameManager::cameraAspect);
  if (!GameManager::allCharactersUnlocked && !GameManager::starInitialized) {
    // The flag is set only once a GameManager is found on the main camera, so a scene without one
    // leaves the distribution to a later entry.
    if (GameManager* manager = camera ? camera->sceneObject().GetComponent<GameManager>() : nullptr) {
      manager->AddAmountToStar();
      GameManager::starInitialized = true;
    }
  }
  std::vector<SceneObject*> pictures;
  for (const auto& p : selectionImages)
    if (p) pictures.push_back(p.get());
  // With no pictures no tween would complete and the countdown would never end, so the next step
  // is called directly.
  if (pictures.empty()) return DroppedIn();
  auto done = AfterAll(pictures.size(), [this] { DroppedIn(); });
  for (SceneObject* p : pictures)
    MotionTween::Move(*p, {p->position().x, 1, 0}, GameManager::gameSpeed).OnComplete(done);
}

void SelectionScript::DroppedIn() {
  if (selectionTitle)
    if (auto* view = selectionTitle->GetComponent<SpriteView>()) MotionTween::Fade(*view, 1, GameManager::gameSpeed);
  bool unlocked = PreferencesStore::Shared().GetInt(PreferenceKeys::HouseUnlocked) == 1;
  for (const auto& p : selectionImages) {
    if (!p || (p->name == "House No 2" && !unlocked)) continue;
    if (auto* animation = p->GetComponent<AnimationPlayer>()) animation->SetEnabled(true);
    if (auto* button = p->GetComponent<UiButton>()) button->interactable = true;
  }
}

void SelectionScript::OnFrame() {
  // Once, when the key goes down: held, it would ask again every frame, and a key still held from the room's
  // back key would carry on to the menu.
  if (world().input.GetBackKeyDown() && !backAsked_) {
    backAsked_ = true;
    LoadingScene::LoadScene(0);
  }
}

void SelectionScript::OnClickSelectionButton(int houseNo) { GameManager::houseSelected = houseNo; }

void SelectionScript::openScene(int sceneNumber) {
  if (leaving_) return;  // a second tap while the pictures withdraw would load twice
  leaving_ = true;
  // Kept in a field because NextScene reads it only after the waits and the tweens.
  number = sceneNumber;
  StartTask(Retract());
}

TimedTask SelectionScript::Retract() {
  co_await WaitSeconds(1);
  std::vector<SceneObject*> pictures;
  for (const auto& p : selectionImages)
    if (p) pictures.push_back(p.get());
  if (pictures.empty()) {
    StartTask(NextScene());
    co_return;
  }
  auto done = AfterAll(pictures.size(), [this] { StartTask(NextScene()); });
  for (SceneObject* p : pictures)
    MotionTween::Move(*p, {p->position().x, 6.8f, 0}, GameManager::gameSpeed).OnComplete(done);
}

TimedTask SelectionScript::NextScene() {
  co_await WaitSeconds(0.8);
  CoverScreen();
  // The cover has to be started before this wait and the load has to follow it, or the scene would
  // change in plain view.
  co_await WaitRealSeconds(CoverSeconds());
  LoadingScene::LoadScene(number);
}

}  // namespace ph
