// A short soak: thousands of random touches, many at places no finger can reach, played into the bedroom.
// The long one, under ASan and UBSan, is tools/soak.sh.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "flow/BackButtonScript.h"
#include "flow/DoorScript.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/script/InputScript.h"
#include "progress/AchievementStarScript.h"
#include "progress/CharacterBarController.h"
#include "tools/touch-script/TouchScript.h"

namespace ph::test {
namespace {

TEST(TouchSoakTest, RandomTouchesAtExtremePlacesLeaveTheBedroomPlaying) {
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  HeadlessDriver d;
  d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
  ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
  // The soak stays in the bedroom: its doors, its scene buttons, the bathroom's video offer and the back key would lead
  // out of it.
  for (DoorScript* door : d.world.FindObjectsOfType<DoorScript>(true)) door->SetEnabled(false);
  for (BackButtonScript* back : d.world.FindObjectsOfType<BackButtonScript>(true)) back->SetEnabled(false);
  for (const char* way : {"RoomHUD", "BathroomDoor/Locks"})
    if (SceneObject* o = d.Find(way)) o->SetActive(false);

  soak::TouchScript touches = soak::MakeTouchScript(20261224, 20000);
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(touches.text, "soak", &error)) << error;
  auto start = std::chrono::steady_clock::now();
  long frames = 0;
  for (; !script.finished() && frames < 100000; ++frames) {
    script.BeginFrame(d.world);
    if (frames % 61 == 0) {  // what no script may say, straight into the input
      constexpr float nan = std::numeric_limits<float>::quiet_NaN();
      d.TouchMove({nan, std::numeric_limits<float>::infinity()}, int(frames % 3));
      d.MouseMove({-3e38f * 10, nan});
    }
    d.Step();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("events", std::to_string(touches.events));
  RecordProperty("frames", std::to_string(frames));
  std::printf("soak: %ld events in %ld frames, %.2f s\n", touches.events, frames, seconds);
  EXPECT_TRUE(script.finished());

  for (int finger = 0; finger < 4; ++finger) d.TouchUp({640, 360}, finger);
  d.MouseUp({640, 360});
  d.StepSeconds(1);
  for (SceneObject* root : d.world.roots())
    root->ForEachInHierarchy([](SceneObject& o) { EXPECT_TRUE(IsUsablePoint(o.position())) << o.Path(); });

  // And the room still plays: the ball follows a finger to the floor and stays there (with the locked-character
  // pop-up closed and the drawer shut, if the soak opened them, so that the bottom of the screen is the floor).
  AchievementStarScript* stars = AchievementStarScript::OnMainCamera(d.world);
  if (stars && stars->collectionPopUp && stars->collectionPopUp->activeSelf()) stars->DisableCollectionPopUp();
  if (CharacterBarController::instance && !CharacterBarController::instance->stop) {
    CharacterBarController::instance->ClosePanel();
    d.StepSeconds(1);
  }
  SceneObject* ball = d.world.Find("Ball", true);
  ASSERT_NE(ball, nullptr);
  Vec3 to = d.ToWorld({640, 100});
  d.Drag(d.ToScreen(ball->position() + Vec3{0, 0.3f, 0}), d.ToScreen(to), 8);
  d.StepSeconds(1);
  EXPECT_NEAR(ball->position().x, to.x, 0.3f);
  Assets::SetRoot("assets");
}

}  // namespace
}  // namespace ph::test
