/*
 * Exercises the whole star cycle in a small room built in code: stars are shared out and placed,
 * tapped, flown to the bar, and exchanged at six for a gift that unlocks the next character.
 * AchievementStarScript drives it, keeping counts in the GameManager statics and the unlocked
 * index in the preferences. The fixture builds everything with that script disabled; a test first
 * sets the statics it needs, then calls Start, then taps and lets time pass. Waits follow
 * gameSpeed, 0.5 seconds at the start of a run, with a little to spare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/CameraController.h"
#include "core/SpriteParts.h"
#include "flow/DoorScript.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Ui.h"
#include "progress/AchievementStarScript.h"
#include "progress/GameManager.h"
#include "progress/LockScript.h"
#include "progress/PreferenceKeys.h"
#include "progress/StarScript.h"
#include "tests/support/RoomFixture.h"

namespace ph::test {
namespace {

// The room's progress pieces as the rooms have them: the star controller on the camera, three stars at their
// points, the star bar with six slots at the top of the view, the gift screen with its package and character
// button, two locked characters with their markers, a door and the locked-character pop-up.
class StarCycleTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    Build();
  }

  void Build() {
    World& w = d.world;
    stars = camera->AddComponent<AchievementStarScript>();
    // Held back until Start, so a test can still change the statics, preferences and lists that
    // the script reads when it begins.
    stars->SetEnabled(false);
    stars->dingSound = Sound("ding.wav");
    stars->rewardSound = Sound("gift.wav");
    // Star i hangs under point i and the two lists are filled together, so an index means the same
    // place in both.
    for (int i = 0; i < 3; ++i) {
      SceneObject* point = w.CreateObject("Point " + std::to_string(i));
      point->SetPosition({-4.0f + 4.0f * float(i), 1, 0});
      SceneObject* star = w.CreateObject("Star " + std::to_string(i), point);
      // Active is what marks a star as placed, so all of them begin inactive.
      star->SetActive(false);
      auto* v = star->AddComponent<SpriteView>();
      v->sprite = Assets::Sprite(Svg("star", 80, 80, false));
      v->sortingOrder = 30000;
      auto* s = star->AddComponent<HitShape>();
      s->shape = ShapeKind::Circle;
      s->radius = 0.4f;
      s->isTrigger = true;
      star->AddComponent<AnimationPlayer>();
      star->AddComponent<StarScript>()->dingSound = Sound("ding.wav");
      stars->starPoints.emplace_back(point);
      stars->stars.emplace_back(star);
    }
    // A child of the camera, so the bar and the slots that stars fly to keep their place in the
    // view.
    bar = w.CreateObject("StarBar", camera);
    bar->SetLocalPosition({0, 4.26f, 10});
    // Slots stand one unit apart from -2.5 to 2.5 and begin hidden; showing slot i means that star
    // i + 1 has arrived.
    for (int i = 0; i < 6; ++i) {
      SceneObject* slot = w.CreateObject("Slot " + std::to_string(i), bar);
      slot->SetLocalPosition({-2.5f + float(i), 0, 0});
      slot->SetActive(false);
      stars->starCollection.emplace_back(slot);
    }
    stars->starBar = bar;

    gift = w.CreateObject("GiftScreen", camera);
    gift->SetActive(false);
    rewardPS = w.CreateObject("Sparkles", gift)->AddComponent<ParticleEffect>();
    SceneObject* canvas = w.CreateObject("Canvas", gift);
    canvas->AddComponent<UiCanvas>()->unitPixels = 72;
    package = Button("Package", canvas, [this] { stars->OpenPackage(); });
    characterButton = Button("CharacterButton", canvas, [this] { stars->UnlockCharacter(); });
    stars->blackScreen = gift;
    // One object plays both parts here, so growing the package and opening it act on the same
    // button.
    stars->package = stars->packageToOpen = package;
    stars->characterButton = characterButton;
    stars->rewardPS = rewardPS;

    // The three lists share one order: entry i is the character to unlock, its object and its
    // portrait. The saved index counts how many from the front are unlocked.
    for (int i = 0; i < 2; ++i) {
      SceneObject* c = w.CreateObject(i == 0 ? "Dad" : "Grandma");
      c->SetPosition({-8.0f + 1.5f * float(i), -3, 0});
      c->tag = "Character";
      SceneObject* body = w.CreateObject("Body", c);
      body->AddComponent<SkinnedSpriteView>();
      body->AddComponent<SpringBone>();
      c->AddComponent<AnimationPlayer>();
      c->AddComponent<Interactable>();
      SceneObject* lock = w.CreateObject("Lock", c);
      lock->tag = "lock";
      stars->charactersToUnlock.emplace_back(c);
      stars->characterObject.emplace_back(c);
      stars->characters.push_back(Assets::Sprite(Svg(c->name, 320, 320, false)));
      locked.push_back(c);
    }
    SceneObject* popUp = w.CreateObject("LockedPopUp");
    popUp->SetActive(false);
    stars->collectionPopUp = popUp;
    // Only dad's marker gets a script, a picture and a touch shape, as it is the one that is
    // tapped. Grandma's is a bare object whose active flag is checked.
    SceneObject* lock = locked[0]->FindChild("Lock");
    auto* ls = lock->AddComponent<LockScript>();
    ls->PopUp = popUp;
    auto* v = lock->AddComponent<SpriteView>();
    v->sprite = Assets::Sprite(Svg("lock", 60, 60, false));
    v->sortingOrder = 31000;
    auto* shape = lock->AddComponent<HitShape>();
    shape->shape = ShapeKind::Circle;
    shape->radius = 0.3f;
    shape->isTrigger = true;

    // Two doors let a test switch one off beforehand and see that a freeze restores them
    // differently.
    for (int i = 0; i < 2; ++i) {
      SceneObject* door = w.CreateObject("Door " + std::to_string(i));
      door->AddComponent<DoorScript>();
      stars->doors.emplace_back(door);
    }
    // Selects entry 0 of the per-room lists, the same one that Placing reads.
    stars->sceneNumber = 0;
  }

  // Starts at zero size and not interactable, so a tap works only after the star script has grown
  // the button and switched it on.
  SceneObject* Button(const std::string& name, SceneObject* canvas, std::function<void()> click) {
    SceneObject* b = d.world.CreateObject(name, canvas);
    b->SetLocalScale({0, 0, 0});
    b->AddComponent<UiRect>()->size = {200, 200};
    b->AddComponent<UiImage>();
    auto* button = b->AddComponent<UiButton>();
    button->interactable = false;
    button->onClick.Add(std::move(click));
    b->AddComponent<AnimationPlayer>();
    return b;
  }

  // The room starts: its stars are placed.
  void Start() {
    stars->SetEnabled(true);
    d.Step();
  }
  // Follows the order of the stars list, not the order in which they were placed.
  std::vector<SceneObject*> Placed() const {
    std::vector<SceneObject*> out;
    for (const auto& s : stars->stars)
      if (s->activeSelf()) out.push_back(s.get());
    return out;
  }
  void TapStar(SceneObject* star) { d.Tap(Screen(star->position())); }
  void Click(SceneObject* button) { d.Tap(button->GetComponent<UiRect>()->ScreenCenter()); }
  // Counts by clip name, so dings are added up whichever object plays them.
  int Dings() const { return d.sound.Count("oneshot", stars->dingSound->name); }
  // Returns the static list itself: the indices of room 0's stars that are placed and not yet
  // collected.
  std::vector<int>& Placing() const { return GameManager::IndexOfStarsActiveInArea(0); }
  // All three must hold: full opacity, a moving spring bone and a running animation player.
  bool Shown(const SceneObject& c) const {
    return c.GetComponentInChildren<SkinnedSpriteView>(true)->color.a == 1 &&
           c.GetComponentInChildren<SpringBone>(true)->animate && c.GetComponent<AnimationPlayer>()->enabled();
  }
  // The exact reverse in each part, not just the negation of Shown, so a half-finished change
  // fails both.
  bool ShownLocked(const SceneObject& c) const {
    return c.GetComponentInChildren<SkinnedSpriteView>(true)->color.a == 0.5f &&
           !c.GetComponentInChildren<SpringBone>(true)->animate && !c.GetComponent<AnimationPlayer>()->enabled();
  }

  // The gift, from a full bar to the character unlocked.
  void OpenTheGift() {
    d.StepSeconds(1.05f);  // it grows in gameSpeed + 0.5 s
    // Checked before the tap so that a wait that is too short fails here and not later as a
    // character that never unlocked.
    ASSERT_TRUE(package->GetComponent<UiButton>()->interactable);
    Click(package);
    d.StepSeconds(0.55f);
    ASSERT_TRUE(characterButton->GetComponent<UiButton>()->interactable);
    Click(characterButton);
    d.StepSeconds(0.55f);
  }

  AchievementStarScript* stars = nullptr;
  SceneObject* bar = nullptr;
  SceneObject* gift = nullptr;
  SceneObject* package = nullptr;
  SceneObject* characterButton = nullptr;
  ParticleEffect* rewardPS = nullptr;
  std::vector<SceneObject*> locked;
};

// No distribution is set, so the room has to make one. Its share is random, from 0 to 2, which is
// why the checks compare lists with each other and expect no fixed number.
TEST_F(StarCycleTest, ARoomOpenedBeforeAnyDistributionMakesOneAndPlacesItsShare) {
  Start();
  ASSERT_EQ(GameManager::amountOfStarInEachArea.size(), 5u);
  EXPECT_EQ(GameManager::starCount, 6);
  EXPECT_TRUE(GameManager::starInitialized);
  // Its share is placed: the amount to place is used up, each placed star once.
  EXPECT_EQ(GameManager::amountOfStarInEachArea[0], 0);
  // A copy, since sorting the reference would reorder the game's own list. After sorting, unique
  // returns the end only if no index occurs twice.
  std::vector<int> placed = Placing();
  std::sort(placed.begin(), placed.end());
  EXPECT_EQ(std::unique(placed.begin(), placed.end()), placed.end());
  EXPECT_EQ(Placed().size(), placed.size());
  EXPECT_TRUE(d.log.Contains("Star Generated For House No 1 In "));
  EXPECT_TRUE(ShownLocked(*locked[0]));
  EXPECT_TRUE(ShownLocked(*locked[1]));
}

TEST_F(StarCycleTest, ATappedStarFliesIntoTheNextSlotInGameSpeedSeconds) {
  GameManager::amountOfStarInEachArea = {2, 1, 1, 1, 1};
  GameManager::starsGeneratedInArea = std::vector<bool>(5, false);
  GameManager::numberOfStarsCollected = 2;  // two came from other rooms
  Start();
  ASSERT_EQ(Placed().size(), 2u);
  // Two stars collected elsewhere show as slots 0 and 1 from the start, so the next one goes to
  // slot 2.
  EXPECT_TRUE(stars->starCollection[1]->activeSelf());
  EXPECT_FALSE(stars->starCollection[2]->activeSelf());
  SceneObject* star = Placed()[0];
  TapStar(star);
  // At 0.2 of 0.5 seconds the star is in mid-flight: off its point, on the interface layer, and
  // between full and half size, with its slot still hidden.
  d.StepSeconds(0.2f);
  EXPECT_EQ(star->parent(), nullptr);
  EXPECT_EQ(SpritePartsOf(*star)[0].sortingLayerName[0], "UI_Layer");
  EXPECT_LT(star->localScale().x, 1);
  EXPECT_GT(star->localScale().x, 0.5f);
  EXPECT_TRUE(star->activeSelf());
  EXPECT_FALSE(stars->starCollection[2]->activeSelf());
  // Completes the 0.5 seconds. The star hides, its slot shows and the count goes from 2 to 3
  // together.
  d.StepSeconds(0.3f);
  EXPECT_FALSE(star->activeSelf());
  EXPECT_TRUE(stars->starCollection[2]->activeSelf());
  EXPECT_EQ(GameManager::numberOfStarsCollected, 3);
  EXPECT_EQ(Dings(), 1);
  EXPECT_FLOAT_EQ(star->localScale().x, 0.5f);
  EXPECT_NEAR(star->position().x, stars->starCollection[2]->position().x, 1e-4);
  EXPECT_NEAR(star->position().y, stars->starCollection[2]->position().y, 1e-4);
  // Adding 360 before fmod also brings a small negative angle into the range from 0 to 360.
  EXPECT_NEAR(std::fmod(star->eulerAngles().z + 360.0f, 360.0f), 0, 1e-2);  // two whole turns
  EXPECT_EQ(SpritePartsOf(*star)[0].sortingLayerName[0], "Default_Layer");
  EXPECT_EQ(Placing().size(), 1u);  // collected: it does not come back in this cycle
  EXPECT_FALSE(CameraController::stop);
}

// The count stays at 3 until the first star lands, so slots have to be reserved at the tap. Going
// by the count, both stars would head for slot 3; reserving gives them 3 and 4.
TEST_F(StarCycleTest, TwoStarsInFlightTakeTwoSlots) {
  GameManager::amountOfStarInEachArea = {2, 1, 1, 1, 1};
  GameManager::starsGeneratedInArea = std::vector<bool>(5, false);
  GameManager::numberOfStarsCollected = 3;
  Start();
  ASSERT_EQ(Placed().size(), 2u);
  std::vector<SceneObject*> both = Placed();
  TapStar(both[0]);
  TapStar(both[1]);  // the first is still on its way
  d.StepSeconds(0.6f);
  EXPECT_TRUE(stars->starCollection[3]->activeSelf());
  EXPECT_TRUE(stars->starCollection[4]->activeSelf());
  EXPECT_FALSE(stars->starCollection[5]->activeSelf());
  EXPECT_EQ(GameManager::numberOfStarsCollected, 5);
  EXPECT_EQ(Dings(), 2);
}

TEST_F(StarCycleTest, ARewardedStarFillsTheNextSlotAfterTheOnesInFlight) {
  GameManager::amountOfStarInEachArea = {1, 1, 2, 1, 1};
  GameManager::starsGeneratedInArea = std::vector<bool>(5, false);
  // A separate star that belongs to no point and waits hidden on the camera until RewardStar sends
  // it to the bar.
  SceneObject* rewarded = d.world.CreateObject("RewardedStar", camera);
  rewarded->SetActive(false);
  rewarded->AddComponent<SpriteView>();
  stars->rewardedStar = rewarded;
  Start();
  TapStar(Placed()[0]);
  stars->RewardStar();  // the first star is still on its way to slot 0
  EXPECT_TRUE(rewarded->activeSelf());
  EXPECT_EQ(SpritePartsOf(*rewarded)[0].sortingLayerName[0], "UI_Layer");
  d.StepSeconds(0.55f);
  // The tapped star holds slot 0 and the rewarded one gets slot 1, though neither had landed when
  // it was asked for.
  EXPECT_TRUE(stars->starCollection[1]->activeSelf());
  EXPECT_EQ(GameManager::numberOfStarsCollected, 2);
  EXPECT_FALSE(rewarded->activeSelf());
  // Back to full size after landing, unlike a tapped star, which stays at 0.5, so it can be shown
  // again.
  EXPECT_EQ(rewarded->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(Dings(), 2);
}

TEST_F(StarCycleTest, AFullBarTakesNoMoreStars) {
  GameManager::amountOfStarInEachArea = {2, 1, 1, 1, 1};
  GameManager::starsGeneratedInArea = std::vector<bool>(5, false);
  GameManager::numberOfStarsCollected = 5;
  Start();
  std::vector<SceneObject*> both = Placed();
  // Remembered before the taps because a star that takes off leaves its parent; a refused one must
  // still be there.
  SceneObject* home = both[1]->parent();
  TapStar(both[0]);
  // Reservations count towards the limit: 5 collected and 1 in flight make 6, so this tap moves
  // nothing and plays no sound.
  TapStar(both[1]);  // the last slot is already taken by the first
  d.StepSeconds(0.6f);
  EXPECT_EQ(GameManager::numberOfStarsCollected, 6);
  EXPECT_TRUE(both[1]->activeSelf());
  EXPECT_EQ(both[1]->parent(), home);
  EXPECT_EQ(Dings(), 1);
}

// Follows one complete cycle: the sixth star freezes the room and opens the gift, the gift unlocks
// character 0 and saves index 1, and then the bar empties, a new distribution is placed and the
// room is released.
TEST_F(StarCycleTest, TheSixthStarOpensTheGiftWhichUnlocksTheNextCharacterAndStartsANewCycle) {
  GameManager::amountOfStarInEachArea = {1, 1, 2, 1, 1};
  GameManager::starsGeneratedInArea = std::vector<bool>(5, false);
  GameManager::numberOfStarsCollected = 5;
  stars->doors[1]->GetComponent<DoorScript>()->SetEnabled(false);  // locked until an advertisement is watched
  Start();
  ASSERT_EQ(Placed().size(), 1u);
  TapStar(Placed()[0]);
  // The flight takes 0.5 seconds, so the gift has been open for only a moment and the package is
  // still below full size.
  d.StepSeconds(0.55f);
  EXPECT_TRUE(stars->stop);
  EXPECT_TRUE(gift->activeSelf());
  EXPECT_FALSE(stars->doors[0]->GetComponent<DoorScript>()->enabled());
  EXPECT_FALSE(CameraController::instance->enabled());
  EXPECT_FALSE(locked[0]->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_LT(package->localScale().x, 1);

  OpenTheGift();
  EXPECT_EQ(GameManager::characterIndex, 1);
  EXPECT_EQ(PreferencesStore::Shared().GetInt(PreferenceKeys::CurrentIndex), 1);
  // The portrait is that of the character just unlocked, entry 0, although characterIndex has
  // already moved on to 1.
  EXPECT_EQ(characterButton->GetComponent<UiImage>()->sprite, stars->characters[0]);
  EXPECT_TRUE(Shown(*locked[0]));
  EXPECT_FALSE(locked[0]->FindChild("Lock")->activeSelf());
  EXPECT_TRUE(ShownLocked(*locked[1]));
  EXPECT_TRUE(locked[1]->FindChild("Lock")->activeSelf());
  // The bar is empty and a new cycle is placed; the room is unfrozen as it was.
  EXPECT_EQ(GameManager::numberOfStarsCollected, 0);
  for (const auto& slot : stars->starCollection) EXPECT_FALSE(slot->activeSelf());
  EXPECT_EQ(GameManager::starCount, 6);
  // Room 0 is left out of the sum because placing uses up its amount and turns it into indices in
  // Placing. With a new share of {1, 1, 2, 1, 1}, for example, the other rooms give 5 and Placing
  // adds 1.
  EXPECT_EQ(
      std::accumulate(GameManager::amountOfStarInEachArea.begin() + 1, GameManager::amountOfStarInEachArea.end(), 0) +
          static_cast<int>(Placing().size()),
      6);
  EXPECT_FALSE(gift->activeSelf());
  EXPECT_FALSE(stars->stop);
  EXPECT_TRUE(stars->doors[0]->GetComponent<DoorScript>()->enabled());
  // It was off before the freeze, so releasing the room must not switch it on.
  EXPECT_FALSE(stars->doors[1]->GetComponent<DoorScript>()->enabled());
  EXPECT_TRUE(CameraController::instance->enabled());
  EXPECT_TRUE(locked[0]->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_FALSE(locked[1]->GetComponent<Interactable>()->isAllowToDrag);
  EXPECT_TRUE(bar->activeSelf());
}

TEST_F(StarCycleTest, UnlockingTheLastCharacterHidesTheBarForGood) {
  // Dad counts as unlocked from the start, so this gift brings the index to 2, the length of the
  // roster, and no further cycle is placed.
  PreferencesStore::Shared().SetInt(PreferenceKeys::CurrentIndex, 1);
  GameManager::amountOfStarInEachArea = {1, 1, 2, 1, 1};
  GameManager::starsGeneratedInArea = std::vector<bool>(5, false);
  GameManager::numberOfStarsCollected = 5;
  Start();
  EXPECT_TRUE(Shown(*locked[0]));
  TapStar(Placed()[0]);
  d.StepSeconds(0.55f);
  OpenTheGift();
  EXPECT_EQ(PreferencesStore::Shared().GetInt(PreferenceKeys::CurrentIndex), 2);
  EXPECT_TRUE(GameManager::allCharactersUnlocked);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_TRUE(Placed().empty());
  EXPECT_TRUE(Shown(*locked[1]));
  // With nobody left to unlock there is no slot to give, and -1 says so.
  EXPECT_EQ(stars->ReserveSlot(), -1);
}

TEST_F(StarCycleTest, AnEditedCurrentIndexPastTheRosterCountsAsEveryoneUnlocked) {
  PreferencesStore::Shared().SetInt(PreferenceKeys::CurrentIndex, 99);
  Start();
  // The stored 99 is cut down to 2, the number of characters, so it never serves as an index past
  // the end of the lists.
  EXPECT_EQ(GameManager::characterIndex, 2);
  EXPECT_TRUE(GameManager::allCharactersUnlocked);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_TRUE(Shown(*locked[0]));
  EXPECT_TRUE(Shown(*locked[1]));
  EXPECT_TRUE(Placed().empty());
}

TEST_F(StarCycleTest, ARoomWithFewerStarsThanItsSharePlacesWhatItHas) {
  // Both lists shrink together, since a star and its point share an index.
  stars->stars.resize(1);
  stars->starPoints.resize(1);
  GameManager::amountOfStarInEachArea = {2, 1, 1, 1, 1};
  GameManager::starsGeneratedInArea = std::vector<bool>(5, false);
  Start();
  EXPECT_EQ(Placed().size(), 1u);
  // The room is marked as done even though it placed one star of the two asked for; the shortage
  // is only logged as a warning.
  EXPECT_TRUE(GameManager::starsGeneratedInArea[0]);
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "fewer than it is asked to place"));
}

// Freezes are counted: two calls to disable need two to enable, and the release restores what was
// on before the first. Taking a new record at the inner freeze would store everything as off and
// leave the room frozen.
TEST_F(StarCycleTest, FreezesNestAndKeepWhatWasOffBeforeThem) {
  Start();
  DoorScript* shut = stars->doors[1]->GetComponent<DoorScript>();
  shut->SetEnabled(false);
  stars->DisableInteractiveItems();  // the room environment's, at the room's start
  stars->DisableInteractiveItems();  // a pop-up's
  stars->EnableInteractiveItems();
  EXPECT_FALSE(stars->doors[0]->GetComponent<DoorScript>()->enabled()) << "the outer freeze still holds";
  EXPECT_FALSE(CameraController::instance->enabled());
  stars->EnableInteractiveItems();
  EXPECT_TRUE(stars->doors[0]->GetComponent<DoorScript>()->enabled());
  EXPECT_FALSE(shut->enabled());
  EXPECT_TRUE(CameraController::instance->enabled());
  // The release follows the lock as well: a character that is still locked does not become
  // draggable.
  EXPECT_FALSE(locked[0]->GetComponent<Interactable>()->isAllowToDrag) << "still locked";
  // The count is already back at 0, so the extra call must not switch on the door that was shut
  // beforehand.
  stars->EnableInteractiveItems();  // one too many changes nothing
  EXPECT_FALSE(shut->enabled());
}

TEST_F(StarCycleTest, TheLockMarkerShowsThePopUpUntilItIsClosed) {
  Start();
  // The tap goes through the marker's touch shape to its script, which shows the pop-up and
  // freezes the room.
  d.Tap(Screen(locked[0]->FindChild("Lock")->position()));
  EXPECT_TRUE(stars->collectionPopUp->activeSelf());
  EXPECT_FALSE(CameraController::instance->enabled());
  EXPECT_FALSE(stars->doors[0]->GetComponent<DoorScript>()->enabled());
  // Hides the pop-up and undoes its freeze in one call. No other freeze is held here, so the
  // camera and door come back at once.
  stars->DisableCollectionPopUp();
  EXPECT_FALSE(stars->collectionPopUp->activeSelf());
  EXPECT_TRUE(CameraController::instance->enabled());
  EXPECT_TRUE(stars->doors[0]->GetComponent<DoorScript>()->enabled());
}

}  // namespace
}  // namespace ph::test
