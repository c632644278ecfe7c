/*
 * Plays the shipped bedroom scene with touches: the character drawer, the star bar, the gift that
 * unlocks a character, and a second launch that reads the saved progress. Open starts a run, loads
 * the scene and picks up the drawer and star controllers, so it has to come before the other
 * helpers. The helpers turn paths and world positions into taps and drags, and the tests then read
 * the state of the characters. Progress crosses launches through the preferences in the temporary
 * data folder, while the GameManager statics belong to a single run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "characters/CharacterManager.h"
#include "core/SpriteParts.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Ui.h"
#include "progress/AchievementStarScript.h"
#include "progress/CharacterBarController.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"
#include "tests/support/TempDataFolder.h"

namespace ph::test {
namespace {

// The shipped bedroom with its drawer (dad and grandma, locked) and its star bar, played with touches.
class RoomProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets"); }
  // The world is destroyed while its assets folder is still set; after that the root goes back to
  // the relative one for tests that follow in the same process.
  void TearDown() override {
    d.reset();
    Assets::SetRoot("assets");
  }

  // A launch of the game straight into the bedroom; `before` sets up the run's state first.
  void Open(const std::function<void()>& before = {}) {
    // The old driver must be gone before the new one is built. The assignment alone would
    // construct the second while the first was still alive.
    d.reset();
    d = std::make_unique<HeadlessDriver>();
    d->SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    // Runs after the driver has started a fresh run, which would otherwise overwrite these values,
    // and before the scene loads and reads them.
    if (before) before();
    ASSERT_TRUE(d->LoadScene("3. Bedroom Scene"));
    d->StepSeconds(1.5f);  // the fader clears and the drawer has shut
    bar = CharacterBarController::instance.get();
    stars = AchievementStarScript::OnMainCamera(d->world);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(stars, nullptr);
  }
  SceneObject* Find(const std::string& path) const { return d->world.FindByPath(path); }
  SceneObject* Point(int i) const { return bar->arrayOfStandingPoints[static_cast<size_t>(i)].get(); }
  // The path holds only while he stands at Point 4 in the drawer. Once he is carried out the
  // lookup no longer finds him there, so a test that moves him keeps the pointer.
  SceneObject* Dad() const { return Find("Main Camera/Progress/CharacterBar/Point 4/Dad"); }
  SceneObject* Grandma() const { return Find("Main Camera/Progress/CharacterBar/Point 5/Grandma"); }
  void Press(const std::string& path) {
    d->Tap(Find(path)->GetComponent<UiRect>()->ScreenCenter());
    d->Step();
  }
  // The tab's right half: open, its left edge comes beside the lawn's navigation button.
  void PressHandle() {
    d->Tap(Find("Main Camera/Progress/DrawerTab/Handle")->GetComponent<UiRect>()->ScreenCenter() + Vec2{40, 0});
    // Tests compare the camera's height right after this, so the wait has to cover the whole slide
    // of the drawer.
    d->StepSeconds(0.85f);
  }
  // A finger on the character's middle carries its feet to `feet`, and lets go.
  void Carry(SceneObject* c, Vec3 feet) {
    // The same 0.8 is added at both ends, so the finger grips the body while its path equals the
    // one asked for the feet.
    Vec3 up{0, 0.8f, 0};
    d->Drag(d->ToScreen(c->position() + up), d->ToScreen(feet + up), 10);
    d->StepSeconds(0.3f);
  }
  // Locked means drawn at half opacity with the animation player off. One part at another opacity
  // is enough to fail.
  static bool LooksLocked(SceneObject& c) {
    for (SkinnedSpriteView* v : c.GetComponentsInChildren<SkinnedSpriteView>())
      if (v->color.a != 0.5f) return false;
    return !c.GetComponent<AnimationPlayer>()->enabled();
  }
  // Not the opposite of LooksLocked: a character whose parts or animation changed only halfway
  // fails both.
  static bool LooksUnlocked(SceneObject& c) {
    for (SkinnedSpriteView* v : c.GetComponentsInChildren<SkinnedSpriteView>())
      if (v->color.a != 1) return false;
    return c.GetComponent<AnimationPlayer>()->enabled();
  }
  static bool HandsShown(SceneObject& c) {
    auto* cm = c.GetComponent<CharacterManager>();
    return cm->arrayOfHands[0]->activeSelf() && cm->arrayOfHands[1]->activeSelf();
  }
  // Both hands must be off. With one shown and one hidden, this and HandsShown are both false.
  static bool HandsHidden(SceneObject& c) {
    auto* cm = c.GetComponent<CharacterManager>();
    return !cm->arrayOfHands[0]->activeSelf() && !cm->arrayOfHands[1]->activeSelf();
  }
  // Skips empty entries and returns the first active star, or null when the room has placed none.
  SceneObject* PlacedStar() const {
    for (const auto& s : stars->stars)
      if (s && s->activeSelf()) return s.get();
    return nullptr;
  }

  // Declared before the driver, so the folder outlives it when the members are destroyed.
  TempDataFolder data;
  std::unique_ptr<HeadlessDriver> d;
  CharacterBarController* bar = nullptr;
  AchievementStarScript* stars = nullptr;
};

TEST_F(RoomProgressTest, TheDrawerKeepsTheLockedOnesAndTakesMumInAndOut) {
  Open();
  EXPECT_FALSE(Find("Main Camera/Progress/CharacterBar")->activeSelf());
  PressHandle();
  ASSERT_TRUE(bar->isCharacterPanelOpen);
  // Opening the drawer moves the camera down by the panel's height; closing it brings the camera
  // back to 0.
  EXPECT_FLOAT_EQ(Find("Main Camera")->position().y, -bar->panelHeight);
  for (SceneObject* c : {Dad(), Grandma()}) {
    EXPECT_FLOAT_EQ(c->localScale().x, 0.7f);
    EXPECT_TRUE(LooksLocked(*c)) << c->name;
    EXPECT_FALSE(c->GetComponent<CharacterManager>()->isAllowToDrag) << c->name;
    EXPECT_TRUE(HandsHidden(*c)) << c->name;
  }

  SceneObject* mum = Find("Mum");
  ASSERT_TRUE(HandsShown(*mum));
  Carry(mum, Point(2)->position());
  // Dropping her at a standing point makes her its child, and with that come the drawer's scale of
  // 0.7, hidden hands and the drawer's sorting layer.
  EXPECT_EQ(mum->parent(), Point(2));
  EXPECT_EQ(mum->localScale(), (Vec3{0.7f, 0.7f, 1}));
  EXPECT_TRUE(HandsHidden(*mum));
  for (const SpritePart& part : SpritePartsOf(*mum, Parts::ActiveOnly))
    EXPECT_EQ(*part.sortingLayerName, "Character_Layer");

  Carry(mum, {Point(2)->position().x, -3.2f, 0});  // up out of the drawer onto the bedroom floor
  EXPECT_EQ(mum->parent(), nullptr);
  EXPECT_NEAR(mum->position().y, -3.2f, 0.05f);
  EXPECT_TRUE(HandsShown(*mum));
  EXPECT_FALSE(mum->GetComponent<CharacterManager>()->isInCharacterBar);
  // An empty point is free again, since a point counts as taken while it has a child.
  EXPECT_EQ(Point(2)->childCount(), 0);

  PressHandle();
  EXPECT_FALSE(Find("Main Camera/Progress/CharacterBar")->activeSelf());
  EXPECT_FLOAT_EQ(Find("Main Camera")->position().y, 0);
}

TEST_F(RoomProgressTest, TheSixthStarUnlocksDadForGood) {
  Open([] {
    GameManager::numberOfStarsCollected = 5;  // five found in the other rooms
    // Adds up to 6, matching starCount below, and gives every room at least one star, so the
    // bedroom has one to tap.
    GameManager::amountOfStarInEachArea = {1, 1, 2, 1, 1};
    GameManager::starsGeneratedInArea = std::vector<bool>(5, false);
    GameManager::starCount = 6;
    GameManager::starInitialized = true;
  });
  SceneObject* star = PlacedStar();
  ASSERT_NE(star, nullptr);
  d->Tap(d->ToScreen(star->position()));
  d->StepSeconds(0.6f);
  // Slots count from 0: with five stars already in, the sixth lands in slot 5 and fills the bar.
  EXPECT_TRUE(stars->starCollection[5]->activeSelf());
  EXPECT_TRUE(Find("Main Camera/Progress/GiftScreen")->activeSelf());
  // The package grows for gameSpeed + 0.5 = 1 second and takes no tap until then.
  d->StepSeconds(1.05f);
  Press("Main Camera/Progress/GiftScreen/Canvas/Package");
  d->StepSeconds(0.55f);
  EXPECT_EQ(Find("Main Camera/Progress/GiftScreen/Canvas/CharacterButton")->GetComponent<UiImage>()->sprite,
            Assets::Sprite("sprites/ui/room/portrait_dad.svg"));
  Press("Main Camera/Progress/GiftScreen/Canvas/CharacterButton");
  d->StepSeconds(0.6f);
  EXPECT_FALSE(Find("Main Camera/Progress/GiftScreen")->activeSelf());
  EXPECT_EQ(GameManager::numberOfStarsCollected, 0);
  EXPECT_TRUE(LooksUnlocked(*Dad()));
  EXPECT_FALSE(Dad()->FindChild("LockMarker")->activeSelf());
  EXPECT_TRUE(LooksLocked(*Grandma()));
  // Reads the file itself, because the store in memory would give 1 even if nothing had been
  // written.
  std::ifstream file(data.path / "preferences.json");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("\"Current Index\": 1"), std::string::npos) << text.str();

  // The next launch, from the same files: dad comes out of the drawer, grandma still waits.
  data.Relaunch();
  // No state is prepared this time, so an unlocked dad can come only from the saved index.
  Open();
  EXPECT_TRUE(LooksUnlocked(*Dad()));
  EXPECT_TRUE(LooksLocked(*Grandma()));
  EXPECT_TRUE(Find("Main Camera/Progress/StarBar")->activeSelf());
  PressHandle();
  EXPECT_TRUE(Dad()->GetComponent<CharacterManager>()->isAllowToDrag);
  EXPECT_FALSE(Grandma()->GetComponent<CharacterManager>()->isAllowToDrag);
  // Fetched before the drag, while the path through Point 4 still leads to him.
  SceneObject* dad = Dad();
  Carry(dad, {2, -3.2f, 0});
  EXPECT_EQ(dad->parent(), nullptr);
  EXPECT_NEAR(dad->position().x, 2, 0.05f);
}

TEST_F(RoomProgressTest, WithEveryoneUnlockedTheBarIsGone) {
  // Two characters wait in the drawer, so an index of 2 means both are unlocked. It is stored
  // before Open because the scene reads it while starting.
  PreferencesStore::Shared().SetInt(PreferenceKeys::CurrentIndex, 2);
  Open();
  EXPECT_FALSE(Find("Main Camera/Progress/StarBar")->activeSelf());
  EXPECT_EQ(PlacedStar(), nullptr);
  EXPECT_TRUE(GameManager::allCharactersUnlocked);
  EXPECT_TRUE(LooksUnlocked(*Dad()));
  EXPECT_TRUE(LooksUnlocked(*Grandma()));
  PressHandle();
  EXPECT_TRUE(Grandma()->GetComponent<CharacterManager>()->isAllowToDrag);
}

}  // namespace
}  // namespace ph::test
