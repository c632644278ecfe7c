/*
 * Plays the shipped scenes as one game to check what depends on the chosen house: the looks of the
 * rooms, the offers unlocked by watching an ad, and the navigation buttons. Driver starts at the
 * main menu so the ads are ready, and Enter then picks a house and opens a room. An offer runs
 * from its question through the ad to a result pop-up, and the tests check both what is shown and
 * what is stored. Where something must last, the data is relaunched and read by a new driver.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CameraController.h"
#include "flow/DoorScript.h"
#include "flow/EnviromentScript.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteView.h"
#include "platform/system/Application.h"
#include "platform/ui/Ui.h"
#include "progress/AchievementStarScript.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"
#include "tests/support/TempDataFolder.h"

namespace ph::test {
namespace {

using Answer = LocalAdsSettings::Answer;

// The shipped scenes, entered as a player who has answered the consent panel, acknowledged the privacy note and
// rated the game (so no pop-up of theirs comes up): the run starts at the main menu, which brings up the ads.
class EnviromentScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets"); }
  // Reachability is set on the application, not on a driver, so a test that ends early while
  // offline would otherwise pass that on to the next one.
  void TearDown() override {
    Application::SetNetworkReachable(true);
    Assets::SetRoot("assets");
  }

  // The ad answer and the stored preferences are set before the menu loads, because the menu acts
  // on them as it starts. Loading is checked with EXPECT, as ASSERT cannot be used in a function
  // that returns a value.
  std::unique_ptr<HeadlessDriver> Driver(Answer answer = Answer::Fill) {
    auto d = std::make_unique<HeadlessDriver>();
    d->SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    d->ads.settings.answer = answer;
    PreferencesStore& prefs = PreferencesStore::Shared();
    for (const char* key : {PreferenceKeys::ConsentSet, PreferenceKeys::Consent, PreferenceKeys::IsWeRated})
      prefs.SetInt(key, 1);
    EXPECT_TRUE(d->LoadScene("1. Main Menu Scene"));
    d->StepSeconds(1.5f);  // the ads are initialised and loaded
    return d;
  }
  // A room of a house, as the loading screen opens it.
  static void Enter(HeadlessDriver& d, const std::string& scene, int house) {
    // The house is chosen before the scene loads, so that the room finds it already set when it
    // starts.
    GameManager::houseSelected = house;
    ASSERT_TRUE(d.LoadScene(scene));
    d.Step(3);
  }
  static bool RunUntilScene(HeadlessDriver& d, const std::string& scene, float seconds = 12) {
    // Gives up after the time limit instead of hanging: 12 s are at most 720 frames. The three
    // extra frames let the new scene start, and the name is compared again afterwards.
    for (int frame = 0; frame < seconds * 60 && d.world.activeSceneName() != scene; ++frame) d.Step();
    d.Step(3);
    return d.world.activeSceneName() == scene;
  }
  // A missing object counts as inactive. An EXPECT_FALSE on a mistyped path would therefore pass,
  // so copy paths exactly from the scene.
  static bool Active(HeadlessDriver& d, const std::string& path) {
    SceneObject* o = d.Find(path);
    return o && o->activeInHierarchy();
  }
  static std::string Sprite(HeadlessDriver& d, const std::string& path) {
    SceneObject* o = d.Find(path);
    SpriteView* view = o ? o->GetComponent<SpriteView>() : nullptr;
    // An empty name stands for a missing object, view or sprite, so a comparison fails with a
    // readable message instead of a crash.
    return view && view->sprite ? view->sprite->name : "";
  }
  // A finger on an interface element.
  static void TapUi(HeadlessDriver& d, const std::string& path) {
    SceneObject* o = d.Find(path);
    // A failed ASSERT leaves only this helper and the test itself goes on, so the path is printed
    // to tell which tap was lost.
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    float x, y, w, h;
    o->GetComponent<UiRect>()->ScreenRect(x, y, w, h);
    d.Tap({x + w / 2, y + h / 2});
    d.Step();
  }
  // The room panned all the way left or right, by a finger.
  static void Pan(HeadlessDriver& d, bool toTheRight) {
    // The finger moves against the view: dragging 1080 pixels to the left brings the right end of
    // the room into sight.
    if (toTheRight)
      d.Drag({1180, 650}, {100, 650}, 20);
    else
      d.Drag({100, 650}, {1180, 650}, 20);
    d.Step(10);
  }
  // Yes on the question, the "video" watched for `seconds`, then its close button.
  static void Watch(HeadlessDriver& d, float seconds) {
    TapUi(d, "OfferPopUps/VideoAdPopUp/Yes");
    d.Step(2);
    // When no ad comes up, as in the offline case, there is nothing to close and the caller looks
    // at the pop-up instead.
    if (!d.ads.ShowingFullScreen()) return;
    // The time decides the outcome: the tests that expect a reward watch for 5.5 s, while closing
    // after 2 s counts as closing early.
    d.StepSeconds(seconds);
    float x, y, w, h;
    ASSERT_TRUE(d.ads.CloseButtonRect(x, y, w, h));
    d.Tap({x + w / 2, y + h / 2});
    d.Step(3);
  }
  // A room of the first house after the selection's star distribution, with someone left to unlock (a stand-in
  // while the room has nobody of its own), so that stars are on offer.
  static AchievementStarScript* EnterWithStarsOnOffer(HeadlessDriver& d, const std::string& scene) {
    // Going through the selection scene matters, because the stars are handed out there. A room
    // entered directly would not have had that step.
    EXPECT_TRUE(d.LoadScene("2. Selection Scene"));
    d.Step(2);
    GameManager::houseSelected = 0;
    EXPECT_TRUE(d.LoadScene(scene));
    AchievementStarScript* stars = AchievementStarScript::OnMainCamera(d.world);
    // Added before the first frames run, so that the room already sees someone to unlock when it
    // decides about its offers.
    if (stars && stars->charactersToUnlock.empty()) stars->charactersToUnlock.push_back(d.world.Find("Ball", true));
    d.Step(3);
    return stars;
  }
  // The disabled camera controller stands for the whole freeze. The scene must have one, as the
  // first is taken without a check.
  static bool Frozen(HeadlessDriver& d) { return !d.world.FindObjectsOfType<CameraController>()[0]->enabled(); }
  static int Pref(const char* key) { return PreferencesStore::Shared().GetInt(key); }
  static DoorScript* BathroomDoor(HeadlessDriver& d) { return d.Find("BathroomDoor")->GetComponent<DoorScript>(); }

  TempDataFolder data;
};

TEST_F(EnviromentScriptTest, AWatchedAdUnlocksTheSecondHouseForGood) {
  {
    // The inner block ends this driver before the relaunch, so the second one can know about the
    // house only from stored data.
    auto d = Driver();
    ASSERT_TRUE(d->LoadScene("2. Selection Scene"));
    d->StepSeconds(1.5f);
    UiButton* house2 = d->Find("Canvas/House No 2")->GetComponent<UiButton>();
    EXPECT_FALSE(house2->interactable);
    TapUi(*d, "Canvas/House No 2");
    EXPECT_EQ(d->world.activeSceneName(), "2. Selection Scene") << "locked: a tap on the picture does nothing";

    TapUi(*d, "Canvas/House No 2/Locked/VideoButton");
    EXPECT_TRUE(Active(*d, "OfferPopUps/VideoAdPopUp"));
    // The lock steps aside as soon as the question appears, before anything is earned, so its
    // absence alone does not prove an unlock. The stored value checked below does.
    EXPECT_FALSE(Active(*d, "Canvas/House No 2/Locked"));
    Watch(*d, 5.5f);
    EXPECT_EQ(d->log.Count("Rewarded Video Shown"), 1);
    EXPECT_EQ(Pref(PreferenceKeys::HouseUnlocked), 1);
    EXPECT_FALSE(Active(*d, "OfferPopUps/VideoAdPopUp"));
    EXPECT_TRUE(Active(*d, "OfferPopUps/SuccessPopUp"));
    EXPECT_FALSE(Active(*d, "Canvas/House No 2/Locked"));
    // The picture reacts without reloading the scene: the button noted before the ad becomes
    // usable in place.
    EXPECT_TRUE(house2->interactable);
    EXPECT_TRUE(house2->sceneObject().GetComponent<AnimationPlayer>()->enabled());
    TapUi(*d, "OfferPopUps/SuccessPopUp/OK");
    EXPECT_FALSE(Active(*d, "OfferPopUps/SuccessPopUp"));

    // The new house at once: its bedroom, in its own look, reached through the loading screen.
    TapUi(*d, "Canvas/House No 2");
    ASSERT_TRUE(RunUntilScene(*d, "3. Bedroom Scene"));
    // Houses count from 0 in the code and from 1 in the sprite names, so house 1 wears the look
    // ending in h2.
    EXPECT_EQ(GameManager::houseSelected, 1);
    EXPECT_EQ(Sprite(*d, "Background"), "sprites/bedroom/bedroom_bg_h2.svg");
  }
  data.Relaunch();
  auto d = Driver();
  ASSERT_TRUE(d->LoadScene("2. Selection Scene"));
  d->StepSeconds(1.5f);
  EXPECT_FALSE(Active(*d, "Canvas/House No 2/Locked"));
  EXPECT_TRUE(d->Find("Canvas/House No 2")->GetComponent<UiButton>()->interactable);
}

TEST_F(EnviromentScriptTest, TheSecondHouseIsNotOfferedOnceTheFirstIsChosen) {
  auto d = Driver();
  ASSERT_TRUE(d->LoadScene("2. Selection Scene"));
  d->StepSeconds(1.5f);
  TapUi(*d, "Canvas/House No 1");
  // Checked one frame after the tap, while the selection scene is still up: the offer has to close
  // at once, not when the scene changes.
  EXPECT_FALSE(d->Find("Canvas/House No 2/Locked/VideoButton")->GetComponent<UiButton>()->interactable)
      << "an ad begun while the pictures leave would be watched for nothing";
  ASSERT_TRUE(RunUntilScene(*d, "3. Bedroom Scene"));
  EXPECT_EQ(GameManager::houseSelected, 0);
}

TEST_F(EnviromentScriptTest, AnOfferThatIsNotWatchedStoresNothingAndIsGivenBack) {
  // Each row is one way to miss the reward, with the pop-up it must end in and the button that
  // dismisses it. The declined row has no result pop-up, and its No button is pressed on the
  // question itself.
  struct Case {
    const char* what;
    Answer answer;
    bool offline;
    float watched;  // seconds before the close button; < 0: "no" on the question
    const char* popUp;
    const char* ok;
  } cases[] = {
      {"no fill", Answer::NoFill, false, 1, "OfferPopUps/NotAvailablePopUp", "OfferPopUps/NotAvailablePopUp/OK"},
      {"network error", Answer::Error, false, 1, "OfferPopUps/NotAvailablePopUp", "OfferPopUps/NotAvailablePopUp/OK"},
      {"closed early", Answer::Fill, false, 2, "OfferPopUps/NotAvailablePopUp", "OfferPopUps/NotAvailablePopUp/OK"},
      {"offline", Answer::Fill, true, 1, "OfferPopUps/NoInternetPopUp", "OfferPopUps/NoInternetPopUp/OK"},
      {"declined", Answer::Fill, false, -1, "", "OfferPopUps/VideoAdPopUp/No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = Driver(c.answer);
    // The network goes away only after Driver has started with it up. The ad answer is still Fill,
    // so the missing connection alone must lead to the no-internet pop-up.
    Application::SetNetworkReachable(!c.offline);
    Enter(*d, "3. Bedroom Scene", 0);
    Pan(*d, true);
    // The bathroom door stands at x 13.25, which is why the room is panned to the right before the
    // tap.
    d->Tap(d->ToScreen({13.25f, 0.5f, 0}));  // the locked door
    d->Step();
    ASSERT_TRUE(Active(*d, "OfferPopUps/VideoAdPopUp"));
    EXPECT_FALSE(Active(*d, "BathroomDoor/Locks/House 1"));
    if (c.watched >= 0) {
      Watch(*d, c.watched);
      EXPECT_FALSE(Active(*d, "OfferPopUps/VideoAdPopUp"));
      EXPECT_TRUE(Active(*d, c.popUp));
      EXPECT_FALSE(Active(*d, "OfferPopUps/SuccessPopUp"));
    }
    // This line is logged when an ad is asked for, not when it pays out: it is expected once even
    // for no fill, an error or an early close, and not at all when offline or declined.
    EXPECT_EQ(d->log.Count("Rewarded Video Shown"), c.watched >= 0 && !c.offline ? 1 : 0);
    TapUi(*d, c.ok);
    EXPECT_FALSE(Active(*d, "OfferPopUps/VideoAdPopUp"));
    EXPECT_FALSE(Active(*d, "OfferPopUps/NotAvailablePopUp"));
    EXPECT_FALSE(Active(*d, "OfferPopUps/NoInternetPopUp"));
    // The lock was hidden when the question came up, so it has to be put back for the player to
    // try again.
    EXPECT_TRUE(Active(*d, "BathroomDoor/Locks/House 1")) << "offered again";
    EXPECT_FALSE(BathroomDoor(*d)->enabled());
    EXPECT_EQ(Pref(PreferenceKeys::BathroomOfHouse1), 0);
    // Restored inside the loop because the next row's Driver has to start with the network up.
    Application::SetNetworkReachable(true);
  }
}

TEST_F(EnviromentScriptTest, EachHouseHasItsOwnBathroomLockAndAnUnlockedDoorLeadsToTheWashroom) {
  {
    auto d = Driver();
    Enter(*d, "3. Bedroom Scene", 0);
    EXPECT_TRUE(Active(*d, "BathroomDoor/Locks/House 1"));
    EXPECT_FALSE(Active(*d, "BathroomDoor/Locks/House 2"));
    EXPECT_FALSE(BathroomDoor(*d)->enabled()) << "the door ignores taps";
    Pan(*d, true);
    d->Tap(d->ToScreen({13.25f, 0.5f, 0}));
    d->Step();
    Watch(*d, 5.5f);
    EXPECT_EQ(Pref(PreferenceKeys::BathroomOfHouse1), 1);
    EXPECT_EQ(Pref(PreferenceKeys::BathroomOfHouse2), 0);
    EXPECT_FALSE(Active(*d, "BathroomDoor/Locks/House 1"));
    EXPECT_TRUE(BathroomDoor(*d)->enabled());
    TapUi(*d, "OfferPopUps/SuccessPopUp/OK");

    // The recorded sounds are emptied, so the count below covers the walk through the door and
    // nothing before it.
    d->sound.calls.clear();
    d->Tap(d->ToScreen({13.25f, 0.5f, 0}));
    d->Step();
    EXPECT_TRUE(Active(*d, "BathroomDoor/DoorOpen"));
    ASSERT_TRUE(RunUntilScene(*d, "4. Washroom Scene"));
    EXPECT_EQ(d->sound.Count("oneshot", "sounds/door_close.wav"), 1) << "entered through a door";
    d->sound.calls.clear();
    // The same room, now loaded directly. The mark left by the door must have been used up by the
    // first entry, or the closing sound would be heard again.
    Enter(*d, "4. Washroom Scene", 0);
    EXPECT_EQ(d->sound.Count("oneshot", "sounds/door_close.wav"), 0) << "entered through the loading screen";
  }
  data.Relaunch();
  auto d = Driver();
  Enter(*d, "3. Bedroom Scene", 0);
  EXPECT_FALSE(Active(*d, "BathroomDoor/Locks/House 1"));
  EXPECT_TRUE(BathroomDoor(*d)->enabled());
  // The same stored data with the other house chosen: the first bathroom's unlock must not open
  // the second.
  Enter(*d, "3. Bedroom Scene", 1);
  EXPECT_TRUE(Active(*d, "BathroomDoor/Locks/House 2")) << "the second house's bathroom is its own";
  EXPECT_FALSE(Active(*d, "BathroomDoor/Locks/House 1"));
  EXPECT_FALSE(BathroomDoor(*d)->enabled());
}

TEST_F(EnviromentScriptTest, EveryRoomIsDressedForItsHouse) {
  struct Room {
    const char* scene;
    const char* background;
    std::vector<std::pair<std::string, std::string>> looks;  // object, sprite with # for the house
  } rooms[] = {
      {"3. Bedroom Scene",
       "bedroom",
       {{"BathroomDoor/DoorClose", "washroom/bathroom_door_closed_h#"},
        {"BathroomDoor/DoorOpen", "washroom/bathroom_door_open_h#"},
        {"KitchenDoor/DoorClose", "bedroom/door_closed_h#"}}},
      {"4. Washroom Scene", "washroom", {{"BedroomDoor/DoorClose", "bedroom/door_closed_h#"}}},
      {"5. Kitchen Scene",
       "kitchen",
       {{"UpperCabinets/Door 1", "kitchen/upper_door_closed_l_h#"},
        {"UpperCabinets/Door 2", "kitchen/upper_door_closed_r_h#"},
        {"LowerCabinets/Door 1", "kitchen/lower_door_closed_l_h#"},
        {"LowerCabinets/Door 2", "kitchen/lower_door_closed_r_h#"},
        {"LoungeDoor/DoorOpen", "kitchen/kitchen_door_open_h#"}}},
      {"6. Lounge Scene", "lounge", {{"LawnDoor/DoorClose", "bedroom/door_closed_h#"}}},
      {"7. Lawn Scene", "lawn", {{"LoungeDoor/DoorClose", "bedroom/door_closed_h#"}}},
  };
  // The house's number in place of the #.
  auto ofHouse = [](std::string look, int house) { return look.replace(look.find('#'), 1, std::to_string(house + 1)); };
  // One driver goes through both houses, 2 times 5 rooms, so a look left over from the house
  // before would show up as a mismatch.
  auto d = Driver();
  for (int house : {0, 1}) {
    for (const Room& room : rooms) {
      SCOPED_TRACE(std::string(room.scene) + ", house " + std::to_string(house + 1));
      Enter(*d, room.scene, house);
      std::string background = room.background;
      // For the bedroom of house 0 this gives sprites/bedroom/bedroom_bg_h1.svg, as the # becomes
      // the house number plus one.
      EXPECT_EQ(Sprite(*d, "Background"), ofHouse("sprites/" + background + "/" + background + "_bg_h#.svg", house));
      for (const auto& [object, look] : room.looks)
        EXPECT_EQ(Sprite(*d, object), ofHouse("sprites/" + look + ".svg", house)) << object;
      for (const char* nav : {"Bedroom", "Washroom", "Kitchen", "Lounge", "Lawn"}) {
        std::string button = std::string("RoomHUD/") + nav;
        EXPECT_TRUE(Active(*d, button + "/House " + std::to_string(house + 1))) << nav;
        // 2 - house is the number of the other house: 2 for house 0, and 1 for house 1.
        EXPECT_FALSE(Active(*d, button + "/House " + std::to_string(2 - house))) << nav;
      }
      // The kitchen also has a cabinet object for each house, and just the chosen one may be
      // active.
      if (std::string(room.scene) == "5. Kitchen Scene") {
        for (const char* cabinets : {"UpperCabinets", "LowerCabinets"}) {
          EXPECT_TRUE(Active(*d, std::string(cabinets) + "/House " + std::to_string(house + 1))) << cabinets;
          EXPECT_FALSE(Active(*d, std::string(cabinets) + "/House " + std::to_string(2 - house))) << cabinets;
        }
      }
    }
  }
}

TEST_F(EnviromentScriptTest, AWatchedVideoGivesOneStarAndItsButtonWandersInItsBoxUntilThen) {
  auto d = Driver();
  AchievementStarScript* stars = EnterWithStarsOnOffer(*d, "6. Lounge Scene");
  ASSERT_NE(stars, nullptr);
  EXPECT_FALSE(Frozen(*d)) << "the room is playable once it has settled";
  SceneObject* button = d->Find("RoomHUD/VideoButton");
  ASSERT_TRUE(button->activeInHierarchy());
  const EnviromentScript* room = d->Find("Main Camera")->GetComponent<EnviromentScript>();
  Vec3 start = button->position();
  float travelled = 0;
  // 240 frames are 4 s. Adding up the distance of each frame measures the path itself, so a button
  // that turns round inside its box is still credited with its full way.
  for (int frame = 0; frame < 240; ++frame) {
    Vec3 before = button->position();
    d->Step();
    travelled += Vec3::Distance(before, button->position());
    // The start is taken into the limits because the button may begin outside the box and then has
    // to travel into it. The small margin absorbs float rounding.
    EXPECT_GE(button->position().x, std::min(start.x, room->minX) - 1e-4f);
    EXPECT_LE(button->position().x, std::max(start.x, room->maxX) + 1e-4f);
    EXPECT_GE(button->position().y, std::min(start.y, room->minY) - 1e-4f);
    EXPECT_LE(button->position().y, std::max(start.y, room->maxY) + 1e-4f);
  }
  EXPECT_NEAR(travelled, room->speed * 4, 0.05f) << "at its speed, all the time";

  TapUi(*d, "RoomHUD/VideoButton");
  EXPECT_TRUE(Frozen(*d)) << "the room waits for the answer";
  // Noted right after the tap, since the button must stay put from the moment its offer is taken.
  // The last position check relies on this.
  Vec3 held = button->position();
  Watch(*d, 5.5f);
  EXPECT_EQ(GameManager::numberOfStarsCollected, 1) << "flown into the bar under the ad";
  EXPECT_TRUE(Active(*d, "Main Camera/Progress/StarBar/Slot 0"));
  EXPECT_TRUE(Active(*d, "OfferPopUps/SuccessPopUp"));
  EXPECT_FALSE(Frozen(*d));
  TapUi(*d, "OfferPopUps/SuccessPopUp/OK");
  // Two more seconds give the button time to come back or a second star time to arrive, and
  // neither may happen.
  d->StepSeconds(2);
  EXPECT_FALSE(button->activeSelf()) << "one star a visit";
  EXPECT_EQ(button->position(), held);
  EXPECT_EQ(GameManager::numberOfStarsCollected, 1);
}

TEST_F(EnviromentScriptTest, NoStarIsOfferedWhenTheBarIsFullOrEveryoneIsUnlocked) {
  auto d = Driver();
  EnterWithStarsOnOffer(*d, "6. Lounge Scene");
  EXPECT_TRUE(Active(*d, "RoomHUD/VideoButton"));
  // Filled during the visit, so the button has to be withdrawn from a room that is already open.
  GameManager::numberOfStarsCollected = GameManager::maxStarOnBar;
  d->Step(2);
  EXPECT_FALSE(Active(*d, "RoomHUD/VideoButton")) << "the bar is full";

  // The stars go back to 0 so that a full bar cannot be the reason the button is missing in the
  // second half.
  GameManager::numberOfStarsCollected = 0;
  GameManager::allCharactersUnlocked = true;
  Enter(*d, "6. Lounge Scene", 0);
  EXPECT_FALSE(Active(*d, "RoomHUD/VideoButton")) << "nobody left to unlock";
}

TEST_F(EnviromentScriptTest, TheRoomStaysFrozenWhileTheRatePopUpIsUp) {
  auto d = Driver();
  // Set before entering, so the room meets the pop-up on its first frames. Ten more must not thaw
  // it, and one is enough once the flag is cleared.
  GameManager::rateUsActive = true;
  EnterWithStarsOnOffer(*d, "3. Bedroom Scene");
  d->Step(10);
  EXPECT_TRUE(Frozen(*d));
  GameManager::rateUsActive = false;
  d->Step();
  EXPECT_FALSE(Frozen(*d));
  // Thawing switches the room's scripts back on, and the door's script must be left out of that as
  // long as the bathroom is locked.
  EXPECT_FALSE(BathroomDoor(*d)->enabled()) << "the locked door stays locked after the room thaws";
}

TEST_F(EnviromentScriptTest, TheToggleHidesAndShowsTheNavigationButtons) {
  auto d = Driver();
  Enter(*d, "6. Lounge Scene", 0);
  TapUi(*d, "RoomHUD/ToggleButton");
  for (const char* nav : {"Bedroom", "Washroom", "Kitchen", "Lounge", "Lawn"})
    EXPECT_FALSE(Active(*d, std::string("RoomHUD/") + nav)) << nav;
  TapUi(*d, "RoomHUD/ToggleButton");
  // Looks at the child for house 1, which is active in the hierarchy only if the button above it
  // is shown as well.
  for (const char* nav : {"Bedroom", "Washroom", "Kitchen", "Lounge", "Lawn"})
    EXPECT_TRUE(Active(*d, std::string("RoomHUD/") + nav + "/House 1")) << nav;
  d->sound.calls.clear();
  TapUi(*d, "RoomHUD/Kitchen");
  EXPECT_EQ(d->sound.Count("oneshot", "sounds/button_pop.wav"), 1) << "a press is heard";
  EXPECT_TRUE(RunUntilScene(*d, "5. Kitchen Scene")) << "a navigation button leads to its room";
}

}  // namespace
}  // namespace ph::test
