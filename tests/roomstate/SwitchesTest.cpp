/*
 * Taps switches, state changers and toggles in a test room, then reads back their fields, the
 * sprites and volumes they change, and the sounds the driver recorded. SetUp leaves looping music
 * at half volume for the switches to silence, and AddProp builds something to tap. Fields are set
 * after AddProp and before the first d.Step(), because that step starts the component; TapAt then
 * sends a touch and runs a step. On a SwitcherObject, touchCount reads false while on and true
 * while off; on a StateChangerObject it is a number.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "roomstate/StateChangerObject.h"
#include "roomstate/SwitcherObject.h"
#include "roomstate/TurnAnimationOnWithSwitch.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

// Switches, state changers and the unsaved toggle, tapped with real touches in the test room.
class SwitchesTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // Switches look for the music under this name. Half volume tells a restored 0.5 apart from
    // both silence and full volume.
    SceneObject* bg = d.world.CreateObject("BGMusic");
    music = bg->AddComponent<SoundPlayer>();
    music->clip = Sound("music.wav", 2);
    music->loop = true;
    music->SetVolume(0.5f);
    music->Play();
  }
  // A prop with a picture, a trigger shape 1×1 around its pivot and `T`.
  template <class T>
  T* AddProp(const std::string& name, Vec3 pos, int order = 100) {
    SceneObject* o = d.world.CreateObject(name);
    o->SetPosition(pos);
    auto* view = o->AddComponent<SpriteView>();
    view->sprite = Assets::Sprite(Svg(name, 100, 100, false));
    view->sortingOrder = order;
    auto* shape = o->AddComponent<HitShape>();
    shape->size = {1, 1};
    // T goes on last so that the view and the shape are already there when it is created, which
    // happens inside AddComponent.
    return o->AddComponent<T>();
  }
  void TapAt(Vec3 world) {
    d.Tap(Screen(world));
    d.Step();
  }
  SoundPlayer* music = nullptr;
};

TEST_F(SwitchesTest, ALampShowsItsLightWithAClickAndAHumAndSilencesTheMusicUntilSwitchedOff) {
  auto* lamp = AddProp<SwitcherObject>("Lamp", {2, 0, 0});
  SceneObject* light = d.world.CreateObject("Light", &lamp->sceneObject());
  light->SetActive(false);
  lamp->arrayOfToTurnOn = {light};
  lamp->tappingSound = Sound("click.wav");
  lamp->loopingSound = Sound("hum.wav", 1);
  lamp->turnOffBGMusic = true;
  d.Step();
  ASSERT_TRUE(lamp->audioSourceObject) << "made at start";
  EXPECT_TRUE(lamp->sceneObject().GetComponent<HitShape>()->isTrigger);

  // Press and release are sent apart, unlike in TapAt, to look at the room in between: the switch
  // acts on the press, and the camera is held until the release.
  d.TouchDown(Screen({2, 0, 0}));
  d.Step();
  EXPECT_TRUE(CameraController::stop) << "the tap does not pan the room";
  EXPECT_TRUE(light->activeSelf());
  EXPECT_FALSE(lamp->touchCount);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 1);
  EXPECT_EQ(d.sound.Count("play", "sounds/hum.wav"), 1);
  EXPECT_TRUE(lamp->audioSourceObject->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0);
  EXPECT_FLOAT_EQ(lamp->tmp, 0.5f);
  d.TouchUp(Screen({2, 0, 0}));
  d.Step();
  EXPECT_FALSE(CameraController::stop);

  // Still inside the 1×1 shape around (2, 0), which reaches 0.5 each way, so this press turns the
  // lamp off; (6, 0) below misses and leaves touchCount as it was.
  TapAt({2, 0.3f, 0});
  EXPECT_FALSE(light->activeSelf());
  EXPECT_TRUE(lamp->touchCount);
  EXPECT_FALSE(lamp->audioSourceObject->isPlaying());
  EXPECT_EQ(lamp->audioSourceObject->clip, nullptr);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/click.wav"), 1) << "switching off is silent";

  TapAt({6, 0, 0});  // beside it
  EXPECT_TRUE(lamp->touchCount);
}

// The sound lasts as long as the effect, 0.5 s, counted from the latest tap. With taps at about 0
// and 0.3 s, the first run would be over at 0.6 s but the second still sounds; at 0.9 s the
// second, due at 0.8 s, has ended too.
TEST_F(SwitchesTest, AOneShotSwitchPlaysItsEffectOnEveryTapAndGivesTheMusicBackWhenItEnds) {
  auto* popper = AddProp<SwitcherObject>("Popper", {2, 0, 0});
  auto* sparks = popper->sceneObject().AddComponent<ParticleEffect>();
  sparks->duration = 0.5f;
  sparks->looping = false;
  sparks->burst = 5;
  popper->isParticleSystemBased = true;
  popper->isParticleLoopBased = false;
  popper->arrayOfParticleSystems = {sparks};
  popper->loopingSound = Sound("fizz.wav", 1);
  popper->turnOffBGMusic = true;
  d.Step();

  TapAt({2, 0, 0});
  // touchCount stays true, the off value, so the next tap switches on again instead of off.
  EXPECT_TRUE(popper->touchCount) << "never recorded as on";
  EXPECT_TRUE(sparks->isEmitting());
  EXPECT_FLOAT_EQ(music->volume, 0);
  d.StepSeconds(0.3f);
  TapAt({2, 0, 0});  // again while it sounds: the music's volume is not forgotten
  EXPECT_TRUE(popper->touchCount);
  EXPECT_EQ(d.sound.Count("play", "sounds/fizz.wav"), 2);
  d.StepSeconds(0.3f);
  EXPECT_TRUE(popper->audioSourceObject->isPlaying()) << "the second tap's sound runs its full length";
  EXPECT_FLOAT_EQ(music->volume, 0);
  d.StepSeconds(0.3f);
  EXPECT_FALSE(popper->audioSourceObject->isPlaying());
  // Saving the volume anew on the second tap would have saved the silenced 0, and 0 would come
  // back here instead of 0.5.
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
}

// Both orders matter. If each switch put back just what it found, A would hold 0.5 and B the
// already silenced 0: with A off first, the music would return while B is on and then be set to 0
// for good. With B off first, nothing would look wrong.
TEST_F(SwitchesTest, TwoSwitchesThatSilenceTheMusicGiveItBackWhicheverGoesOffFirst) {
  for (bool firstOffFirst : {true, false}) {
    SCOPED_TRACE(firstOffFirst ? "first off first" : "second off first");
    auto* a = AddProp<SwitcherObject>("A", {-2, 0, 0});
    auto* b = AddProp<SwitcherObject>("B", {2, 0, 0});
    a->turnOffBGMusic = b->turnOffBGMusic = true;
    d.Step();
    TapAt({-2, 0, 0});
    TapAt({2, 0, 0});
    EXPECT_FLOAT_EQ(music->volume, 0);
    TapAt(firstOffFirst ? Vec3{-2, 0, 0} : Vec3{2, 0, 0});
    EXPECT_FLOAT_EQ(music->volume, 0) << "the other one is still on";
    TapAt(firstOffFirst ? Vec3{2, 0, 0} : Vec3{-2, 0, 0});
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    // The next round puts its props at the same two places, so these go at once, or a tap could
    // reach an old switch.
    d.world.DestroyImmediate(&a->sceneObject());
    d.world.DestroyImmediate(&b->sceneObject());
    d.Step();
  }
}

// Configurations that once crashed or silenced the game for good.
TEST_F(SwitchesTest, AwkwardSwitchesNeitherCrashNorSilenceTheGame) {
  // A one-shot with no effect: its sound ends at once.
  auto* bare = AddProp<SwitcherObject>("Bare", {-4, 0, 0});
  bare->isParticleSystemBased = true;
  bare->isParticleLoopBased = false;
  bare->loopingSound = Sound("fizz.wav", 1);
  bare->turnOffBGMusic = true;
  // A disabled switch: taps and direct calls alike change nothing.
  auto* off = AddProp<SwitcherObject>("Off", {0, 0, 0});
  off->arrayOfToTurnOn = {nullptr};
  d.Step();
  off->SetEnabled(false);

  TapAt({-4, 0, 0});
  d.Step(2);
  EXPECT_FALSE(bare->audioSourceObject->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.5f);

  TapAt({0, 0, 0});
  // Calling the handler directly bypasses the touch delivery, so the switch itself has to notice
  // that it is disabled.
  off->OnPointerDown();
  EXPECT_TRUE(off->touchCount);

  // No "BGMusic" in the room: one warning, and the switch still works.
  d.world.Destroy(&music->sceneObject());
  // Destroy takes effect at the end of a step, so the music is gone before the next switch is
  // made. The pointer music must not be used after this.
  d.Step();
  auto* lonely = AddProp<SwitcherObject>("Lonely", {4, 0, 0});
  lonely->turnOffBGMusic = true;
  d.Step();
  TapAt({4, 0, 0});
  TapAt({4, 0, 0});
  TapAt({4, 0, 0});
  EXPECT_FALSE(lonely->touchCount);
  EXPECT_EQ(d.log.Count("Lonely: no \"BGMusic\" with a SoundPlayer to silence"), 1);
}

// touchCount is the one-based number of the picture on show. The first tap shows entry 0 and
// counts 1, since the prop starts with a sprite from AddProp; the fourth wraps to the first
// picture and to 1, not 0.
TEST_F(SwitchesTest, APictureStepsThroughItsPicturesAndWrapsAfterTheLast) {
  auto* picture = AddProp<StateChangerObject>("Picture", {0, 2, 0});
  SpriteRef first = Assets::Sprite(Svg("p1", 100, 100)), second = Assets::Sprite(Svg("p2", 100, 100)),
            third = Assets::Sprite(Svg("p3", 100, 100));
  picture->isSpriteBased = true;
  picture->arrayOfSpritesToChangeWith = {first, second, third};
  picture->tappingSound = Sound("flip.wav");
  d.Step();
  auto* view = picture->sceneObject().GetComponent<SpriteView>();
  struct Step {
    SpriteRef shown;
    int touchCount;
  } steps[] = {{first, 1}, {second, 2}, {third, 3}, {first, 1}};
  int taps = 0;
  for (const Step& s : steps) {
    TapAt({0, 2, 0});
    ++taps;
    SCOPED_TRACE("tap " + std::to_string(taps));
    EXPECT_EQ(view->sprite, s.shown);
    EXPECT_EQ(picture->touchCount, s.touchCount);
    EXPECT_EQ(d.sound.Count("oneshot", "sounds/flip.wav"), taps);
  }
}

TEST_F(SwitchesTest, AStateChangerWithoutStepsOrDisabledChangesNothing) {
  auto* empty = AddProp<StateChangerObject>("Empty", {-2, 2, 0});
  empty->isSpriteBased = true;
  empty->tappingSound = Sound("flip.wav");
  auto* dancer = AddProp<StateChangerObject>("Dancer", {2, 2, 0});
  auto* anim = dancer->sceneObject().AddComponent<AnimationPlayer>();
  // The two lists run in opposite order, so Hop after one tap shows that the changer follows its
  // own list. A disabled changer that still reacted would move on to Rest.
  anim->clips = {Assets::Animation("Rest"), Assets::Animation("Hop")};
  dancer->arrayOfAnimatioinClips = {Assets::Animation("Hop"), Assets::Animation("Rest")};
  d.Step();

  TapAt({-2, 2, 0});
  EXPECT_EQ(empty->touchCount, 0);
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/flip.wav"), 1);

  TapAt({2, 2, 0});
  EXPECT_EQ(anim->currentState(), "Hop");
  dancer->SetEnabled(false);
  dancer->OnPointerDown();
  TapAt({2, 2, 0});
  EXPECT_EQ(dancer->touchCount, 1);
  EXPECT_EQ(anim->currentState(), "Hop");
}

TEST_F(SwitchesTest, TheUnsavedToggleSpinsShowsAndSparklesOnlyForTapsInsideItsShape) {
  auto* toy = AddProp<TurnAnimationOnWithSwitch>("Pinwheel", {0, 0, 0});
  SceneObject* blades = d.world.CreateObject("Blades", &toy->sceneObject());
  auto* body = blades->AddComponent<Body2D>();
  body->bodyType = BodyType::Kinematic;
  SceneObject* glow = d.world.CreateObject("Glow", &toy->sceneObject());
  glow->SetActive(false);
  auto* sparks = toy->sceneObject().AddComponent<ParticleEffect>();
  toy->isRotatingAnimation = true;
  toy->rotatingObject = {blades};
  // Degrees per second, so half a second turns the blades by 180. The check below takes the
  // absolute value because half a turn may read as 180 or -180.
  toy->speed = -360;
  toy->isObjectBased = true;
  toy->ObjectsToTurnOn = {glow};
  toy->isParticleSystemBased = true;
  toy->objectPS = sparks;
  toy->isSpriteBased = true;
  toy->arrayOfSprite = {Assets::Sprite(Svg("on", 100, 100))};  // the off picture is missing
  toy->tappingSound = Sound("whoosh.wav");
  d.Step();

  TapAt({3, 0, 0});
  EXPECT_FALSE(toy->isOn) << "outside its shape";
  TapAt({0.2f, 0.2f, 0});
  EXPECT_TRUE(toy->isOn);
  EXPECT_TRUE(toy->rotateObject);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_TRUE(sparks->isEmitting());
  d.StepSeconds(0.5f);
  EXPECT_NEAR(body->angularVelocity(), -360, 1e-3);
  EXPECT_NEAR(std::abs(blades->eulerAngles().z), 180, 30) << "half a turn in half a second";

  SpriteRef shown = toy->sceneObject().GetComponent<SpriteView>()->sprite;
  TapAt({0, 0, 0});
  EXPECT_FALSE(toy->isOn);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_FALSE(sparks->isEmitting());
  EXPECT_EQ(body->angularVelocity(), 0);
  EXPECT_EQ(toy->sceneObject().GetComponent<SpriteView>()->sprite, shown) << "no off picture: the on one stays";
  EXPECT_EQ(d.sound.Count("oneshot", "sounds/whoosh.wav"), 2);
}

TEST_F(SwitchesTest, TheUnsavedToggleSlidesItsObjectBetweenItsHeights) {
  auto* blind = AddProp<TurnAnimationOnWithSwitch>("Cord", {3, 0, 0});
  SceneObject* sheet = d.world.CreateObject("Sheet");
  sheet->SetPosition({0, 3, 0});
  auto* hum = sheet->AddComponent<SoundPlayer>();
  hum->clip = Sound("roll.wav", 1);
  blind->isAnimationBased = true;
  blind->toRewindAnimation = true;
  blind->animObject = sheet;
  // The names do not tell which height is the upper one: switching on slides the sheet to maxY,
  // here down from 3 to 0.5, and switching off brings it back to minY.
  blind->minY = 3;
  blind->maxY = 0.5f;
  blind->animationTime = 30;  // 30 frames: half a second
  blind->objectSound = hum;
  d.Step();

  TapAt({3, 0, 0});
  EXPECT_TRUE(hum->isPlaying());
  d.StepSeconds(0.6f);
  EXPECT_NEAR(sheet->position().y, 0.5f, 1e-4);
  EXPECT_FALSE(hum->isPlaying());
  EXPECT_TRUE(d.log.Contains("here 1"));
  TapAt({3, 0, 0});
  d.StepSeconds(0.6f);
  EXPECT_NEAR(sheet->position().y, 3, 1e-4);
  EXPECT_TRUE(d.log.Contains("here"));
}

}  // namespace
}  // namespace ph::test
