/*
 * Plays the call buttons of the lawn room by tapping them on screen and stepping time, then checks
 * the buttons, the called character and the controller's flags. One test unfolds and folds the row
 * of callers; the other unfolds it, calls a character and sends him away with the same button.
 * Buttons are locked while something moves, so each step has to wait before the next tap.
 */
#include "platform/anim/AnimationPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Ui.h"
#include "progress/CallCharacter.h"
#include "tests/activities/ActivityRoom.h"

namespace ph::test {
namespace {

// The lawn's call button (bottom right) unfolds the buttons of Dad and Grandma, who come to their points by the
// garden and go again.
class CallCharacterTest : public ActivityRoom {
 protected:
  // The order matters: the base fixture comes first, then the room, and only then can the
  // controller be looked up in it.
  void SetUp() override {
    ActivityRoom::SetUp();
    LoadRoom("7. Lawn Scene");
    callers = Get<CallCharacter>("Callers");
  }
  UiButton* Button(const std::string& name) const { return Get<UiButton>("Callers/Canvas/" + name); }
  // Taps the centre of the button's screen rectangle, so the press takes the same way through the
  // interface as a finger.
  void Click(const std::string& name) {
    float x, y, w, h;
    Button(name)->sceneObject().GetComponent<UiRect>()->ScreenRect(x, y, w, h);
    d.Tap({x + w / 2, y + h / 2});
  }
  // Counts both sounds together, so a test need not know which one a coming or going plays; each
  // adds one.
  int Arrivals() const {
    return d.sound.Count("oneshot", "sounds/pop.wav") + d.sound.Count("oneshot", "sounds/chime.wav");
  }

  CallCharacter* callers = nullptr;
};

TEST_F(CallCharacterTest, TheRowUnfoldsOneByOneAndFoldsBack) {
  SceneObject* first = Find("Callers/Canvas/Caller 1");
  SceneObject* second = Find("Callers/Canvas/Caller 2");
  Click("CallButton");
  EXPECT_FALSE(Button("CallButton")->interactable);
  // Short enough to catch the row half way: the first button is growing while the second is still
  // at zero.
  Seconds(0.08f);
  EXPECT_GT(first->localScale().x, 0);
  EXPECT_EQ(second->localScale().x, 0) << "one after the other";
  EXPECT_FALSE(Button("Caller 1")->interactable);
  Seconds(0.2f);
  EXPECT_TRUE(callers->charButtonPressed);
  EXPECT_EQ(second->localScale().x, 1);
  EXPECT_TRUE(Button("CallButton")->interactable);
  EXPECT_TRUE(Button("Caller 1")->interactable && Button("Caller 2")->interactable);
  EXPECT_TRUE(first->GetComponent<AnimationPlayer>()->enabled());

  Click("CallButton");
  EXPECT_FALSE(Button("Caller 1")->interactable);
  Seconds(0.08f);
  EXPECT_LT(second->localScale().x, 1);
  EXPECT_EQ(first->localScale().x, 1) << "the last first";
  Seconds(0.2f);
  EXPECT_FALSE(callers->charButtonPressed);
  EXPECT_EQ(first->localScale().x, 0);
  EXPECT_EQ(callers->animalButtons.size(), 2u);
}

TEST_F(CallCharacterTest, ACharacterComesToItsPointAndGoesAgain) {
  SceneObject* dad = Find("Dad");
  EXPECT_FALSE(dad->activeSelf());
  Click("CallButton");
  Seconds(0.3f);
  Click("Caller 1");
  EXPECT_TRUE(dad->activeSelf());
  EXPECT_TRUE(callers->pointsOccupied[0]);
  EXPECT_NEAR(dad->position().x, 2.6f, 1e-3);
  EXPECT_TRUE(d.log.Contains("Here 1"));
  EXPECT_EQ(Arrivals(), 1);
  EXPECT_TRUE(Get<ParticleEffect>("Callers/Arrival Sparkle")->isPlaying());
  EXPECT_EQ(dad->GetComponent<AnimationPlayer>()->currentState(), "ArmRaise");
  EXPECT_FALSE(Button("Caller 1")->interactable);
  // Outlasts the wave, during which the button stays locked; then the character breathes and can
  // be sent away.
  Seconds(2.6f);
  EXPECT_TRUE(Button("Caller 1")->interactable);
  EXPECT_EQ(dad->GetComponent<AnimationPlayer>()->currentState(), "BreathingAnimation");

  Click("Caller 1");
  EXPECT_TRUE(d.log.Contains("Here 2"));
  EXPECT_EQ(Arrivals(), 2);
  EXPECT_TRUE(dad->activeSelf()) << "waves first";
  Seconds(2.6f);
  EXPECT_FALSE(dad->activeSelf());
  // Leaving frees the point as well as hiding the character.
  EXPECT_FALSE(callers->pointsOccupied[0]);
  EXPECT_TRUE(Button("Caller 1")->interactable);
}

}  // namespace
}  // namespace ph::test
