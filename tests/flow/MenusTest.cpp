/*
 * Plays the main menu and the house selection on a headless driver, with taps, the back key and
 * stepped frames, and checks which objects are active, what is stored, logged and played, and
 * which scenes load. One fixture supplies the data folder, the link recorder and the list of
 * loaded scenes, and hands out drivers so that the list starts empty for the newest one. Tests
 * that are not about a dialog store its answer before the first step, since the privacy note and
 * the rate pop-up stop time. A derived fixture swaps the shipped scenes for a small built one and
 * calls the controller directly.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "ads/MobAdsNetwork.h"
#include "core/SoundManager.h"
#include "flow/BackButtonScript.h"
#include "flow/GoToSceneScript.h"
#include "flow/LoadingScene.h"
#include "flow/MainMenuScript.h"
#include "flow/RateUsScript.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/assets/Assets.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/SpriteView.h"
#include "platform/system/Application.h"
#include "platform/system/Links.h"
#include "platform/ui/Ui.h"
#include "progress/GameManager.h"
#include "progress/PreferenceKeys.h"
#include "tests/support/TempDataFolder.h"

namespace ph::test {
namespace {

class MenusTest : public ::testing::Test {
 protected:
  // Application gets the address of a fixture member here, so TearDown has to take it back before
  // the fixture is destroyed.
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    Application::SetLinkOpener(&links);
  }
  // These settings are static and outlive the test: a test that went offline or asked to quit
  // would otherwise pass that state on to the next one.
  void TearDown() override {
    Application::SetLinkOpener(nullptr);
    Application::SetNetworkReachable(true);
    Application::ClearQuit();
    Assets::SetRoot("assets");
  }
  // A driver on the shipped scenes, counting the scenes it loads.
  std::unique_ptr<HeadlessDriver> Driver() {
    // The list is cleared before the new driver reports into it, so Loads counts from the latest
    // call on. Scenes a test loads itself are recorded as well as those the game loads.
    auto d = std::make_unique<HeadlessDriver>();
    d->SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    loads.clear();
    d->world.sceneLoaded.Add([this](const std::string& name) { loads.push_back(name); });
    return d;
  }
  // Positions in these tests are world units on the plane z = 0; ToScreen turns them into the
  // screen point that Tap expects.
  static void TapWorld(HeadlessDriver& d, Vec2 at) { d.Tap(d.ToScreen({at.x, at.y, 0})); }
  // False means either that the path finds nothing or that the object, or a parent of it, is
  // switched off.
  static bool Active(HeadlessDriver& d, const std::string& path) {
    SceneObject* o = d.Find(path);
    return o && o->activeInHierarchy();
  }
  // Runs `frames` steps with the key down and one more after the release, so the game sees the key
  // up before a following press.
  static void Back(HeadlessDriver& d, int frames = 1) {
    d.BackKey(true);
    d.Step(frames);
    d.BackKey(false);
    d.Step();
  }
  int Loads(const std::string& name) const { return static_cast<int>(std::count(loads.begin(), loads.end(), name)); }

  // Declared as a member so that the preferences a test writes go to a folder of its own.
  TempDataFolder data;
  RecordingLinkOpener links;
  std::vector<std::string> loads;
};

// Each answer goes through two launches: the first taps it, the second must ask nothing and build
// its ad requests from the stored value.
TEST_F(MenusTest, TheConsentAnswerSurvivesARestartAndDecidesEveryLaterRequest) {
  // `button` is the world position of the answer on the panel, `stored` the value that ConsentSet
  // must hold afterwards.
  struct Case {
    const char* what;
    Vec2 button;
    int stored;
  } cases[] = {{"accept", {3.3f, -2.3f}, 1}, {"decline", {0.3f, -2.3f}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each case, so that the stored "accept" cannot answer the question for
    // "decline".
    TempDataFolder folder;
    {
      // The inner block destroys the first driver before Relaunch, so nothing of the first run's
      // world carries into the second.
      auto d = Driver();
      ASSERT_TRUE(d->LoadScene("1. Main Menu Scene"));
      d->Step(30);
      ASSERT_TRUE(Active(*d, "Consent Canvas/Consent/Consent Panel"));
      TapWorld(*d, c.button);
      d->Step(40);
      EXPECT_FALSE(Active(*d, "Consent Canvas/Consent/Consent Panel"));
      // The default of -1 tells "never stored" apart from a declined consent, which is stored as
      // 0.
      EXPECT_EQ(PreferencesStore::Shared().GetInt(PreferenceKeys::ConsentSet, -1), c.stored);
      TapWorld(*d, {3, -2.3f});  // agree to the privacy note
      d->Step();
    }
    folder.Relaunch();
    auto d = Driver();
    ASSERT_TRUE(d->LoadScene("1. Main Menu Scene"));
    // Two seconds is well past the 1.1 s within which a due privacy note shows in the next test,
    // so its absence here means something.
    d->StepSeconds(2);
    EXPECT_FALSE(Active(*d, "Consent Canvas/Consent/Consent Panel")) << "asked once";
    EXPECT_FALSE(Active(*d, "Popup Canvas/Privacy PopUp")) << "acknowledged once";
    EXPECT_EQ(d->world.time.timeScale, 1);
    EXPECT_EQ(PreferencesStore::Shared().GetInt(PreferenceKeys::ConsentSet, -1), c.stored) << "the menu kept it";
    nlohmann::json ads = d->ads.DescribeState();
    // Accepting (1) gives a true consent flag and empty extras; declining (0) gives false and puts
    // "npa" = "1" into each of the three requests.
    EXPECT_EQ(ads["consent"]["AppLovin"], c.stored == 1);
    ASSERT_EQ(ads["requestCount"], 3);
    for (const auto& r : ads["requests"])
      EXPECT_EQ(r["extras"], c.stored == 1 ? nlohmann::json::object() : nlohmann::json({{"npa", "1"}}));
  }
}

TEST_F(MenusTest, ThePrivacyNotePausesTheMenuAndGivesBackExactlyItsButtons) {
  auto d = Driver();
  ASSERT_TRUE(d->LoadScene("1. Main Menu Scene"));
  // Stored before the first step, which leaves the privacy note as the one dialog to answer.
  PreferencesStore::Shared().SetInt(PreferenceKeys::ConsentSet, 1);
  d->Find("Menu Canvas/RateButton")->SetActive(false);  // one button that was off before the note
  d->Step();
  EXPECT_FALSE(Active(*d, "Menu Canvas/PlayButton")) << "the buttons hide while the note is due";
  d->StepSeconds(1.1f);
  ASSERT_TRUE(Active(*d, "Popup Canvas/Privacy PopUp"));
  EXPECT_EQ(d->world.time.timeScale, 0);
  EXPECT_FALSE(Active(*d, "Popup Canvas/Exit PopUp")) << "the back key cannot open the exit pop-up now";
  EXPECT_FALSE(Active(*d, "Menu Canvas/WebsiteButton"));
  EXPECT_EQ(d->Find("SoundManager")->GetComponent<SoundPlayer>()->volume, 1) << "the sound manager keeps its sound";
  // Steps still run frames at time scale 0, so the missing log line shows that the key was ignored
  // and not merely delayed.
  Back(*d);
  EXPECT_EQ(d->log.Count("Exit Button Pressed"), 0);

  TapWorld(*d, {3, -2.3f});
  d->Step();
  EXPECT_EQ(d->world.time.timeScale, 1);
  EXPECT_EQ(PreferencesStore::Shared().GetInt(PreferenceKeys::Consent), 1);
  for (const char* b : {"PlayButton", "WebsiteButton", "PrivacyButton", "ExitButton"})
    EXPECT_TRUE(Active(*d, std::string("Menu Canvas/") + b)) << b;
  EXPECT_FALSE(Active(*d, "Menu Canvas/RateButton")) << "off before, off after";
  // This is the container that must be active for the back key to work; the visible question is
  // its child ExitPopBg, which stays a separate switch.
  EXPECT_TRUE(Active(*d, "Popup Canvas/Exit PopUp"));
  // The intro, held by the pause, ends with a turned, full-size, pressable play button.
  d->StepSeconds(1.5f);
  SceneObject* play = d->Find("Menu Canvas/PlayButton");
  EXPECT_NEAR(play->localScale().x, 1, 0.08) << "full size, give or take its pulse";
  EXPECT_TRUE(play->GetComponent<UiButton>()->interactable);
  EXPECT_TRUE(play->GetComponent<AnimationPlayer>()->enabled());
  EXPECT_NEAR(d->Find("Title")->position().y, 1.25f, 1e-4);
}

TEST_F(MenusTest, PlaySpinsOutAndOpensTheSelectionThroughTheLoadingScreen) {
  // With both answers stored neither dialog appears, and the 1.6 s below let the intro finish so
  // that the play button can be pressed.
  PreferencesStore::Shared().SetInt(PreferenceKeys::ConsentSet, 1);
  PreferencesStore::Shared().SetInt(PreferenceKeys::Consent, 1);
  auto d = Driver();
  ASSERT_TRUE(d->LoadScene("1. Main Menu Scene"));
  d->StepSeconds(1.6f);
  TapWorld(*d, {0, -2});
  d->Step();
  EXPECT_FALSE(d->Find("Menu Canvas/PlayButton")->GetComponent<UiButton>()->interactable);
  EXPECT_FALSE(d->Find("Menu Canvas/RateButton")->GetComponent<UiButton>()->interactable) << "a menu button press";
  // Counts from the step after the tap until the loading screen is recorded. The limit of 600
  // frames, 10 s, turns a load that never comes into a failed check instead of an endless loop.
  int frames = 0;
  while (Loads("LoadingScene") == 0 && frames < 600) d->Step(), ++frames;
  // 1 s of spin, 0.8 s, the fader's 0.8 s, and the asynchronous load's frame.
  EXPECT_NEAR(frames / 60.0, 2.6, 0.1);
  // The number is the destination handed to the loading screen: 1 stands for the selection, as 0
  // does for the main menu.
  EXPECT_EQ(LoadingScene::SceneNumber, 1);
  EXPECT_EQ(GameManager::showAds, true) << "the menu's start made one due";

  // The privacy page hides the menu's buttons while it is open.
  auto again = Driver();
  // Loaded on a second driver, as the first has already left the menu; the stored answers are
  // still in the same data folder.
  ASSERT_TRUE(again->LoadScene("1. Main Menu Scene"));
  again->StepSeconds(1.6f);
  TapWorld(*again, {-6, -4});
  again->Step();
  EXPECT_TRUE(Active(*again, "Menu Canvas/Privacy Page"));
  for (const char* b : {"PlayButton", "RateButton", "PrivacyButton", "ExitButton"})
    EXPECT_FALSE(Active(*again, std::string("Menu Canvas/") + b)) << b;
  TapWorld(*again, {4.6f, 3.2f});  // its close button
  again->Step();
  EXPECT_FALSE(Active(*again, "Menu Canvas/Privacy Page"));
  EXPECT_TRUE(Active(*again, "Menu Canvas/PlayButton"));
  TapWorld(*again, {7.7f, -4});  // rate
  TapWorld(*again, {6, -4});     // website
  again->Step();
  // The recorder keeps the addresses in the order of the taps, rate first and website second, so
  // swapped buttons would fail here too.
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.playhouse.game",
                                                    "https://playhouse.example/"}));
}

TEST_F(MenusTest, TheExitQuestionOpensOnceAndYesQuits) {
  PreferencesStore::Shared().SetInt(PreferenceKeys::ConsentSet, 1);
  PreferencesStore::Shared().SetInt(PreferenceKeys::Consent, 1);
  auto d = Driver();
  ASSERT_TRUE(d->LoadScene("1. Main Menu Scene"));
  d->StepSeconds(1.6f);
  // The key is down for 30 frames, yet one log line is expected: the question opens per press, not
  // per frame.
  Back(*d, 30);  // held for half a second
  EXPECT_EQ(d->log.Count("Exit Button Pressed"), 1);
  EXPECT_TRUE(Active(*d, "Popup Canvas/Exit PopUp/ExitPopBg"));
  EXPECT_FALSE(Active(*d, "Menu Canvas/PlayButton"));
  // No step follows the taps in this test, so the checks rely on Tap having delivered the press by
  // the time it returns.
  TapWorld(*d, {1.6f, -2});  // No
  EXPECT_FALSE(Active(*d, "Popup Canvas/Exit PopUp/ExitPopBg"));
  EXPECT_TRUE(Active(*d, "Menu Canvas/PlayButton"));
  EXPECT_FALSE(Application::quitRequested());
  TapWorld(*d, {-7.7f, -4});  // the exit button does what the back key does
  // The log is not cleared in between: one line comes from the back key and one from the exit
  // button.
  EXPECT_EQ(d->log.Count("Exit Button Pressed"), 2);
  TapWorld(*d, {-1.6f, -2});  // Yes
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_GE(d->sound.Count("oneshot", "sounds/click.wav"), 1);
}

// Going offline before the load matters, because the network is looked at while the menu starts.
// The start must then neither count towards the advertisements nor make one due.
TEST_F(MenusTest, WithoutNetworkTheMenuStartsNoAdsAndMakesNoneDue) {
  PreferencesStore::Shared().SetInt(PreferenceKeys::ConsentSet, 1);
  auto d = Driver();
  Application::SetNetworkReachable(false);
  ASSERT_TRUE(d->LoadScene("1. Main Menu Scene"));
  d->StepSeconds(0.5f);
  EXPECT_FALSE(GameManager::mobAdsInitialized);
  EXPECT_FALSE(GameManager::showAds);
  EXPECT_EQ(GameManager::loadingCount, 0);
  // Adding the two counts checks in one go that the banner was neither shown nor hidden.
  EXPECT_EQ(d->log.Count("show banner from go to") + d->log.Count("hide banner from go to"), 0);
  // The consent panel's start initialises the ads all the same; every load fails without network.
  EXPECT_TRUE(MobAdsNetwork::instance->initializedCalled);
}

TEST_F(MenusTest, TheRatePopUpComesBackAfterFourStartsAndNeverOnceRated) {
  auto d = Driver();
  // One start of the selection: loads it again on the same driver and tells whether the pop-up is
  // up 0.6 s later. Staying on one driver lets the number of starts add up.
  auto start = [&] {
    EXPECT_TRUE(d->LoadScene("2. Selection Scene"));
    d->StepSeconds(0.6f);
    return Active(*d, "RateUs/PopUp");
  };
  ASSERT_TRUE(start());
  EXPECT_TRUE(GameManager::rateUsActive);
  EXPECT_EQ(d->world.time.timeScale, 0);
  TapWorld(*d, {-1.9f, -2.5f});  // later
  d->Step();
  EXPECT_FALSE(GameManager::rateUsActive);
  EXPECT_EQ(d->world.time.timeScale, 1);
  std::vector<bool> offered;
  for (int i = 0; i < 5; ++i) offered.push_back(start());
  // After "later" four starts pass quietly and the fifth offers again, so the pop-up returns on
  // every fifth start until the game is rated.
  EXPECT_EQ(offered, (std::vector<bool>{false, false, false, false, true}));
  TapWorld(*d, {1.9f, -2.5f});  // rate
  d->Step();
  EXPECT_EQ(PreferencesStore::Shared().GetInt(PreferenceKeys::IsWeRated), 1);
  EXPECT_EQ(links.opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.playhouse.game"});
  // Six starts are one more than that interval, so an offer still being counted would have shown
  // up within them.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(start()) << i;
  // Offline it is not offered, and the next start with network tries again.
  PreferencesStore::Shared().SetInt(PreferenceKeys::IsWeRated, 0);
  Application::SetNetworkReachable(false);
  EXPECT_FALSE(start());
  Application::SetNetworkReachable(true);
  EXPECT_TRUE(start());
}

// The pause sits in the world's time and the flag in a static, and neither goes away with the
// scene. Leaving has to reset both, or the next scene would begin with time standing still.
TEST_F(MenusTest, LeavingWhileTheRatePopUpIsUpTakesItsPauseAlong) {
  auto d = Driver();
  ASSERT_TRUE(d->LoadScene("2. Selection Scene"));
  d->StepSeconds(0.6f);
  ASSERT_TRUE(GameManager::rateUsActive);
  Back(*d);  // the selection's back key: the main menu through the loading screen
  d->Step(3);
  EXPECT_EQ(d->world.activeSceneName(), "LoadingScene");
  EXPECT_FALSE(GameManager::rateUsActive);
  EXPECT_EQ(d->world.time.timeScale, 1);
}

TEST_F(MenusTest, TheSecondHouseWaitsForItsUnlockAndATapOpensItsRoomOnce) {
  // Marked as rated so that the pop-up does not stop time while the houses move in.
  PreferencesStore::Shared().SetInt(PreferenceKeys::IsWeRated, 1);
  for (int unlocked : {0, 1}) {
    SCOPED_TRACE(unlocked);
    PreferencesStore::Shared().SetInt(PreferenceKeys::HouseUnlocked, unlocked);
    auto d = Driver();
    ASSERT_TRUE(d->LoadScene("2. Selection Scene"));
    d->StepSeconds(1.2f);
    SceneObject* one = d->Find("Canvas/House No 1");
    SceneObject* two = d->Find("Canvas/House No 2");
    EXPECT_NEAR(one->position().y, 1, 1e-4);
    EXPECT_TRUE(one->GetComponent<UiButton>()->interactable);
    EXPECT_EQ(two->GetComponent<UiButton>()->interactable, unlocked == 1);
    EXPECT_EQ(two->GetComponent<AnimationPlayer>()->enabled(), unlocked == 1);
    EXPECT_NEAR(d->Find("Title")->GetComponent<SpriteView>()->color.a, 1, 1e-4);
    // The run's first distribution, and only one.
    int stars =
        std::accumulate(GameManager::amountOfStarInEachArea.begin(), GameManager::amountOfStarInEachArea.end(), 0);
    // Six stars in all, spread over five areas; the sum and the size are checked because the share
    // of a single area is not fixed here.
    EXPECT_EQ(stars, 6);
    EXPECT_EQ(GameManager::amountOfStarInEachArea.size(), 5u);

    TapWorld(*d, {two->position().x, 1});
    d->Step();
    // A tap on the locked house must leave the selection at 0; on the unlocked one it becomes 1,
    // the index of the second house.
    EXPECT_EQ(GameManager::houseSelected, unlocked == 1 ? 1 : 0);
    // The locked house leads nowhere, so the timing and loading checks below are for the unlocked
    // case alone.
    if (unlocked == 0) continue;
    TapWorld(*d, {3.4f, 1});  // again, while it withdraws
    int frames = 0;
    while (Loads("LoadingScene") == 0 && frames < 600) d->Step(), ++frames;
    EXPECT_NEAR(frames / 60.0, 3.1, 0.1) << "1 s + 0.5 s + 0.8 s + 0.8 s";
    EXPECT_EQ(LoadingScene::SceneNumber, 2);
    // Ten more frames give a load started by the second tap the chance to show before the count is
    // checked.
    d->Step(10);
    EXPECT_EQ(Loads("LoadingScene"), 1);
    ASSERT_TRUE(d->LoadScene("2. Selection Scene"));
    d->Step();
    EXPECT_EQ(GameManager::amountOfStarInEachArea.size(), 5u) << "a second entry makes no second distribution";
  }
}

// The key stays down across the scene change, where reading it as "down" in each frame would ask
// for the menu again and again.
TEST_F(MenusTest, HoldingTheBackKeyInTheSelectionAsksForTheMenuOnce) {
  PreferencesStore::Shared().SetInt(PreferenceKeys::IsWeRated, 1);
  auto d = Driver();
  ASSERT_TRUE(d->LoadScene("2. Selection Scene"));
  d->Step(5);
  d->BackKey(true);
  d->Step(3);
  EXPECT_EQ(d->world.activeSceneName(), "LoadingScene") << "while the key is still down";
  // The loading screen lasts about three seconds, so this second with the key held passes entirely
  // inside it.
  d->Step(60);
  d->BackKey(false);
  d->Step();
  EXPECT_EQ(Loads("LoadingScene"), 1);
  EXPECT_EQ(LoadingScene::SceneNumber, 0);
}

TEST_F(MenusTest, TheRoomsBackKeyGoesStraightToTheSelectionOnce) {
  PreferencesStore::Shared().SetInt(PreferenceKeys::IsWeRated, 1);
  auto d = Driver();
  ASSERT_TRUE(d->LoadScene("3. Bedroom Scene"));
  d->Step(5);
  d->BackKey(true);
  d->Step();
  EXPECT_TRUE(d->world.FindObjectOfType<BackButtonScript>()->stop) << "a second press in this visit does nothing";
  d->Step(30);  // held on: the selection that follows does not take it for its own back key
  d->BackKey(false);
  d->Step(3);
  EXPECT_EQ(d->world.activeSceneName(), "2. Selection Scene");
  EXPECT_EQ(Loads("2. Selection Scene"), 1);
  // Also proves the held key was not taken over: the selection's own back key would have gone
  // through the loading screen.
  EXPECT_EQ(Loads("LoadingScene"), 0) << "no loading screen";
}

// The scene controller on its own: the advertisement alternation and the press of listed buttons.
class GoToSceneScriptTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    d = Driver();
    // The builder runs on every load of "Room" and sets `controller` anew, so pointers taken from
    // an earlier load must not be used after it.
    d->world.RegisterScene("Room", [this](World& w) {
      w.CreateObject("Main Camera")->AddComponent<Camera>();
      SceneObject* sm = w.CreateObject("SoundManager");
      auto* sounds = sm->AddComponent<SoundManager>();
      sounds->effectSource = sm->AddComponent<SoundPlayer>();
      sounds->loopSource = sm->AddComponent<SoundPlayer>();
      SceneObject* canvas = w.CreateObject("Canvas");
      canvas->AddComponent<UiCanvas>()->unitPixels = 72;
      controller = w.CreateObject("Controller")->AddComponent<GoToSceneScript>();
      for (const char* name : {"PlayButton", "Other", "Third"}) {
        SceneObject* b = w.CreateObject(name, canvas);
        b->AddComponent<UiRect>();
        b->AddComponent<UiButton>();
        b->AddComponent<AnimationPlayer>();
        // A scale other than 1 lets a test tell a button that was settled, and so reset to 1, from
        // an untouched one.
        b->SetLocalScale({1.2f, 1.2f, 1});
        // The order fixes the indices passed to playSound: 0 is PlayButton, 1 is Other, 2 is
        // Third.
        controller->UIButtons.push_back(b);
      }
    });
  }
  std::unique_ptr<HeadlessDriver> d;
  GoToSceneScript* controller = nullptr;
};

// The alternation counts starts with network only. The five online starts give true, false, true,
// false, true; the offline one in fourth place gives false and does not move the alternation on,
// so the fifth start is still a "false" one.
TEST_F(GoToSceneScriptTest, EverySecondStartWithNetworkMakesAnInterstitialDue) {
  std::vector<bool> due;
  for (bool reachable : {true, true, true, false, true, true}) {
    Application::SetNetworkReachable(reachable);
    ASSERT_TRUE(d->LoadScene("Room"));
    d->Step();
    due.push_back(GameManager::showAds);
  }
  EXPECT_EQ(due, (std::vector<bool>{true, false, true, false, false, true}));
}

TEST_F(GoToSceneScriptTest, APressSoundsBurstsAndCheersAsItsButtonsTagSays) {
  ASSERT_TRUE(d->LoadScene("Room"));
  d->Step();
  // Nothing to play, nowhere to burst: nothing breaks.
  for (int index : {0, 2, 3, -1, 1000}) controller->playSound(index);
  d->StepSeconds(1);
  EXPECT_EQ(d->sound.Count("oneshot"), 0);

  controller->audioClipList = {Assets::Sound("sounds/button_pop.wav")};
  controller->cheerUpSounds = {Assets::Sound("sounds/cheer_yay.wav")};
  SceneObject* burst = d->world.CreateObject("Burst");
  controller->effectPS = {burst->AddComponent<ParticleEffect>()};
  SceneObject* play = controller->UIButtons[0].get();
  SceneObject* other = controller->UIButtons[1].get();
  SceneObject* third = controller->UIButtons[2].get();
  // Moved off the origin so that a burst left at its starting place cannot pass for one put at the
  // button.
  other->SetLocalPosition({2, -1, 0});
  // `playSettled` expects PlayButton at scale 1 and not pressable, `othersSettled` expects Third
  // not pressable with its animation off. "Main Menu Button" spares PlayButton, "Selection Button"
  // settles both, "Ignore" settles nothing and is the one without a cheer.
  struct Case {
    const char* tag;
    bool playSettled, othersSettled, cheer;
  } cases[] = {{"Main Menu Button", false, true, true},
               {"Selection Button", true, true, true},
               {"Ignore", false, false, false},
               {"", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Undoes what the previous case settled; without it a case expecting untouched buttons would
    // see the old result.
    for (const auto& b : controller->UIButtons) {
      b->SetLocalScale({1.2f, 1.2f, 1});
      b->GetComponent<UiButton>()->interactable = true;
      b->GetComponent<AnimationPlayer>()->SetEnabled(true);
    }
    other->tag = c.tag;
    d->sound.calls.clear();
    // Set before each press, so that the check below sees the press clear it.
    GameManager::soapPut = true;
    controller->playSound(1);
    EXPECT_EQ(burst->position(), (Vec3{2, -1, 0})) << "the burst where the button is";
    // Comparing with the flag checks both directions: settled where expected, and untouched where
    // not.
    EXPECT_EQ(play->localScale().x == 1, c.playSettled);
    EXPECT_EQ(!play->GetComponent<UiButton>()->interactable, c.playSettled);
    EXPECT_EQ(!third->GetComponent<UiButton>()->interactable, c.othersSettled);
    EXPECT_EQ(!third->GetComponent<AnimationPlayer>()->enabled(), c.othersSettled);
    EXPECT_FALSE(GameManager::soapPut);
    // The sounds are counted only after this wait, which leaves time for a cheer that follows the
    // press with a delay.
    d->StepSeconds(0.6f);
    EXPECT_EQ(d->sound.Count("oneshot", "sounds/button_pop.wav"), 1);
    EXPECT_EQ(d->sound.Count("oneshot", "sounds/cheer_yay.wav"), c.cheer ? 1 : 0);
  }
  controller->playSound(7);  // past the list: the sound, no burst, a cheer
  d->StepSeconds(0.6f);
}

}  // namespace
}  // namespace ph::test
