/*
 * Runs the menu's intro and exit as chained tweens and takes over the carried music. Each chain
 * continues from a completion callback: the title's move starts the play button's spin, and the
 * button's shrinking starts the task that leads to the loading screen. SetPlayButtonLive switches
 * the button's animation and its clicks together, on when the intro ends and off when play is
 * pressed.
 */
#include "flow/MainMenuScript.h"

#include "ads/MobAdsNetwork.h"
#include "ads/StorePage.h"
#include "flow/LoadingScene.h"
#include "flow/SceneFlow.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/RunStatic.h"
#include "platform/scene/World.h"
#include "platform/system/Application.h"
#include "platform/tween/MotionTween.h"
#include "platform/ui/Ui.h"
#include "progress/GameManager.h"

namespace ph {

PH_DEFINE_COMPONENT(MainMenuScript, Behaviour, title, playButton, bgMusicInstance, privacyPolicy, exit, ppbutton,
                    rateUsbutton, rateUsLink, websiteLink, opened)
PH_DEFINE_METHODS(MainMenuScript, PH_METHOD(MainMenuScript, OnClickPlayButton),
                  PH_METHOD(MainMenuScript, OnClickRateUs), PH_METHOD(MainMenuScript, OnClickWebsiteButton),
                  PH_METHOD(MainMenuScript, OnClickPP))
PH_RUN_STATIC(Ref<SceneObject>, MainMenuScript::bgMusic);

void MainMenuScript::SetPlayButtonLive(bool live) {
  if (!playButton) return;
  if (auto* animation = playButton->GetComponent<AnimationPlayer>()) animation->SetEnabled(live);
  if (auto* button = playButton->GetComponent<UiButton>()) button->interactable = live;
}

void MainMenuScript::OnStarted() {
  if (Camera* camera = Camera::Main(world())) camera->SetAspect(GameManager::cameraAspect);
  if (MobAdsNetwork::instance) MobAdsNetwork::instance->showBanner();
  // The carried music is compared with this menu's own object first, so a start that finds its own
  // music already carried does not destroy it.
  if (SceneObject* old = bgMusic.get(); old && old != bgMusicInstance.get()) world().Destroy(old);
  bgMusic = bgMusicInstance;
  if (bgMusicInstance) world().DontDestroyOnLoad(bgMusicInstance.get());
  if (!title || !playButton) return;
  float speed = GameManager::gameSpeed;
  MotionTween::Move(*title, {0, 1.25f, 0}, speed).OnComplete([this, speed] {
    // Checked again because this runs when the title's tween completes, by which time the
    // reference may be empty.
    if (!playButton) return;
    MotionTween::RotateAdd(*playButton, 360, {0, 0, 1}, speed + 0.5f);
    MotionTween::Scale(*playButton, 1, speed + 0.5f).OnComplete([this] { SetPlayButtonLive(true); });
  });
}

void MainMenuScript::OnClickPlayButton() {
  // Comes before the tweens, so a second press during the exit cannot start the sequence again.
  SetPlayButtonLive(false);
  if (!title || !playButton) return;
  float speed = GameManager::gameSpeed;
  MotionTween::Move(*title, {0, 5.65f, 0}, speed);
  MotionTween::RotateAdd(*playButton, -360, {0, 0, 1}, speed + 0.5f);
  // The spin and the shrink get the same length, and only the shrink's completion leads on; the
  // title's move is not waited for.
  MotionTween::Scale(*playButton, 0, speed + 0.5f).OnComplete([this] { StartTask(NextScene()); });
}

TimedTask MainMenuScript::NextScene() {
  co_await WaitSeconds(0.8);
  CoverScreen();
  co_await WaitRealSeconds(CoverSeconds());
  LoadingScene::LoadScene(1);
}

void MainMenuScript::OnClickRateUs() { OpenStorePage(rateUsLink); }

void MainMenuScript::OnClickWebsiteButton() { Application::OpenLink(websiteLink); }

void MainMenuScript::OnClickPP() {
  // With opened false, the page is shown, the four buttons are hidden and opened becomes true; the
  // next press does the reverse. The flag flips last because both steps read its old value.
  if (privacyPolicy) privacyPolicy->SetActive(!opened);
  for (const Ref<SceneObject>& b : {ppbutton, playButton, rateUsbutton, exit})
    if (b) b->SetActive(opened);
  opened = !opened;
}

}  // namespace ph
