/*
 * Runs the icon-ad fetcher in a headless game against a test HTTP server and checks both what the
 * player sees and what the server was asked for. Start loads a small scene holding the prefab,
 * StepUntil runs frames while real requests are under way, and the tests then read the slots, the
 * recorded links and the server's own counts. Game time moves only by stepped frames while the
 * network runs in wall time, so waiting loops carry a limit of their own. IconListTest leaves the
 * network out and hands bodies straight to ReadList.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "ads/IconAdSceneHandling.h"
#include "ads/ServerIconAD.h"
#include "ads/TSIconAds.h"
#include "platform/assets/Assets.h"
#include "platform/camera/Camera.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/services/ServiceOptions.h"
#include "platform/system/Application.h"
#include "platform/system/Links.h"
#include "platform/ui/Ui.h"
#include "tests/support/IconAdServer.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A scene with the shipped icon-ad prefab, fetching from `link`.
json IconScene(const std::string& link) {
  // Only fetchURL is overridden, so everything else in the prefab is tested with its shipped
  // values.
  return {{"objects",
           {{{"name", "Main Camera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}},
            {{"prefab", "prefabs/ads/icon-ads.json"}, {"set", {{"", {{"ServerIconAD", {{"fetchURL", link}}}}}}}}}}};
}

// Counts the icon-ad warnings of a log.
int IconWarnings(const LogCapture& log) {
  int n = 0;
  // rfind with position 0 can match only at the start of the text, so a warning that mentions an
  // icon ad further in is not counted.
  for (const LogLine& l : log.Lines())
    if (l.level == LogLevel::Warning && l.text.rfind("Icon ad", 0) == 0) ++n;
  return n;
}

// The client and the link recorder are members while each test makes its driver as a local, so the
// driver is destroyed before the objects it uses.
class IconAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
    Application::SetLinkOpener(&links);
  }
  void TearDown() override {
    // The opener is process-wide and points into this fixture, so it has to be cleared before the
    // fixture goes or it would dangle.
    Application::SetLinkOpener(nullptr);
    // The offline test switches this off. Resetting it here also covers a test that an ASSERT
    // ended early.
    Application::SetNetworkReachable(true);
    Assets::SetRoot("assets");
  }
  void Start(HeadlessDriver& d, const std::string& link, const std::string& sceneName = "1. Main Menu Scene") {
    d.UseHttp(http);
    json scene = IconScene(link);
    // The scene is captured by value because the loader can run again long after Start has
    // returned, as when a test goes back to the menu.
    d.world.RegisterScene(sceneName, [scene](World& w) { ASSERT_TRUE(AddSceneJson(w, scene, "icon scene")); });
    ASSERT_TRUE(d.LoadScene(sceneName));
  }
  // Frames until `done` or `seconds` of wall time; frames wait a little only while the web is busy. Returns
  // the longest frame in milliseconds.
  double StepUntil(HeadlessDriver& d, const std::function<bool()>& done, double seconds = 8) {
    double longest = 0;
    // Reaching the limit is not an error here: the function just returns, and the expectation that
    // follows in the test reports what is missing.
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < until) {
      auto start = Clock::now();
      d.Step();
      // Taken before the sleep below, so the pause given to the network does not count as a slow
      // frame.
      longest = std::max(longest, Ms(Clock::now() - start));
      if (http.PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longest;
  }
  double StepFrames(HeadlessDriver& d, int frames) {
    // The counter is compared before it is raised: for 2 frames the condition sees 0, 1 and then
    // 2, which gives two steps. The 60 s of wall time can still end the run sooner.
    int n = 0;
    return StepUntil(
        d, [&] { return n++ >= frames; }, 60);
  }
  // Gives null when the scene has no such object. Shows accepts that, but Centre and direct member
  // access do not.
  TSIconAds* Slot(HeadlessDriver& d, const std::string& placement, int id) {
    SceneObject* o = d.Find("ServerIconAD/Icon Canvas/" + placement + "/Placement/Icon " + std::to_string(id));
    return o ? o->GetComponent<TSIconAds>() : nullptr;
  }
  // All three conditions are needed, since the flag alone would also pass for a slot with a
  // disabled image or no sprite. Hidden parents are not looked at, which is why the tests check
  // placements with activeSelf or activeInHierarchy.
  static bool Shows(TSIconAds* slot) {
    return slot && slot->showingAd && slot->sceneObject().GetComponent<UiImage>()->enabled() &&
           slot->sceneObject().GetComponent<UiImage>()->sprite;
  }
  static Vec2 Centre(TSIconAds* slot) {
    float x, y, w, h;
    slot->sceneObject().GetComponent<UiRect>()->ScreenRect(x, y, w, h);
    return {x + w / 2, y + h / 2};
  }
  // The answer maps each requested path to its number of requests, so a list fetched once reads as
  // 1 under "/list.json".
  json ServerSaw(IconAdServer& server) { return json::parse(FetchNow(server.Url("/requests")).body); }

  RecordingLinkOpener links;
  CurlHttpClient http{std::make_shared<SdlImageDecoder>()};
};

TEST_F(IconAdsTest, IconsComeFromTheServerAndATapOpensTheStorePageAndOneHit) {
  IconAdServer server;
  ASSERT_TRUE(server.running());
  HeadlessDriver d;
  Start(d, server.Url("/list.json"));
  auto* fetcher = ServerIconAD::serverAdInstance.get();
  ASSERT_NE(fetcher, nullptr);
  StepUntil(d, [&] {
    // adsFetched has to be part of the condition: all_of is true for an empty list, so without it
    // the wait would end before the first answer.
    return fetcher->adsFetched &&
           std::all_of(fetcher->fetchedAds.begin(), fetcher->fetchedAds.end(), [](const IconAd& a) { return a.ready; });
  });
  ASSERT_EQ(fetcher->fetchedAds.size(), 3u);
  EXPECT_EQ(fetcher->fetchedAds[2].id, 3);
  EXPECT_EQ(fetcher->fetchedAds[2].bundle_id, "com.playhouse.friends.space");
  EXPECT_EQ(fetcher->fetchedAds[1].myTexture->width, 64) << "the JPEG is decoded too";
  // Shown within about 1.5 s of the ad being ready.
  TSIconAds* three = Slot(d, "Menu Icons", 3);
  TSIconAds* two = Slot(d, "Menu Icons", 2);
  ASSERT_NE(three, nullptr);
  // The loop allows 200 frames although the limit below is 90, so an icon that is merely late
  // fails with its real frame count.
  int frames = 0;
  while (!Shows(three) && frames < 200) d.Step(), ++frames;
  EXPECT_TRUE(Shows(three));
  EXPECT_LE(frames, 90) << "1.5 s at 60 frames a second";
  // Comparing with the ad's own sprite proves that slot 3 shows the picture of ad 3 and not just
  // some picture.
  EXPECT_EQ(three->sceneObject().GetComponent<UiImage>()->sprite, fetcher->fetchedAds[2].spriteRunTime);
  d.StepSeconds(2);
  EXPECT_FALSE(Shows(two)) << "ad 2 is not active";
  EXPECT_TRUE(Shows(Slot(d, "Menu Icons", 1)));
  EXPECT_FALSE(Slot(d, "Popup Icons", 3)->sceneObject().activeInHierarchy()) << "the pop-up placement stays hidden";
  EXPECT_EQ(fetcher->attachedObjects.size(), 2u);

  d.Tap(Centre(three));
  d.Step();
  EXPECT_EQ(links.opened,
            std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.playhouse.friends.space"});
  json hits;
  // The hit is a background request, so each round steps a frame and then asks the server again.
  // The loop stops at the first hit or after 200 rounds, and the exact comparison below also fails
  // on a second id or a count of 2.
  for (int i = 0; i < 200 && hits.empty(); ++i) {
    d.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    hits = json::parse(FetchNow(server.Url("/hits")).body);
  }
  EXPECT_EQ(hits, json({{"3", 1}}));
  EXPECT_EQ(IconWarnings(d.log), 0);
}

TEST_F(IconAdsTest, TheIconsShowOnlyInTheMenuAndTheLoadingScreenAndSurviveSceneChanges) {
  IconAdServer server;
  HeadlessDriver d;
  Start(d, server.Url("/list.json"));
  // These scenes hold nothing but a camera, so an icon object found after loading them must have
  // been carried over from the menu.
  d.world.RegisterScene("3. Bedroom Scene", [](World& w) { w.CreateObject("Main Camera")->AddComponent<Camera>(); });
  d.world.RegisterScene("LoadingScene", [](World& w) { w.CreateObject("Main Camera")->AddComponent<Camera>(); });
  d.Step();
  // The three pointers are taken once and used after every later load, which works only because
  // the fetcher's objects outlive the scene that made them.
  SceneObject* menu = d.Find("ServerIconAD/Icon Canvas/Menu Icons/Placement");
  SceneObject* loading = d.Find("ServerIconAD/Icon Canvas/Loading Icons/Placement");
  SceneObject* popups = d.Find("ServerIconAD/Icon Canvas/Popup Icons/Placement");
  EXPECT_TRUE(menu->activeSelf() && loading->activeSelf());
  EXPECT_FALSE(popups->activeSelf());
  EXPECT_NEAR(menu->position().x, -640.0f / 72, 0.01f) << "at the left edge of the view";
  StepUntil(d, [&] { return Shows(Slot(d, "Menu Icons", 1)); });
  ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
  // Checked without a step in between: the placements must already be switched when LoadScene
  // returns, not one frame later.
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(loading->activeSelf());
  d.Step(3);
  ASSERT_TRUE(d.LoadScene("LoadingScene"));
  EXPECT_TRUE(menu->activeSelf() && loading->activeSelf());
  d.Step();
  EXPECT_TRUE(Shows(Slot(d, "Menu Icons", 1))) << "a slot that shows keeps showing";
  // Switched on before the scene change, so that a handler which reset every placement on entering
  // the menu would be noticed.
  ServerIconAD::serverAdInstance->EnablePopupIconAd();
  ASSERT_TRUE(d.LoadScene("1. Main Menu Scene"));
  EXPECT_TRUE(popups->activeSelf()) << "the pop-up placement is left as it was";
  EXPECT_EQ(d.world.FindObjectsOfType<ServerIconAD>().size(), 1u) << "the menu's second fetcher removed itself";
  EXPECT_EQ(ServerSaw(server)["/list.json"], 1) << "the list is fetched once a run";
}

TEST_F(IconAdsTest, TheShippedMenuShowsTheServersIconsAndTheRoomsHideThem) {
  IconAdServer server;
  ASSERT_TRUE(server.running());
  ServiceOptions& options = ServiceOptions::Current();
  // The options are shared by the whole process and held by reference, so the old link is kept
  // here and put back at the end. The inner block destroys the driver before that happens.
  std::string link = options.iconAdsLink;
  // Has to be set before the menu loads, because nothing in this test overrides the address in the
  // shipped scene itself.
  options.iconAdsLink = server.Url("/list.json");
  {
    HeadlessDriver d;
    d.UseHttp(http);
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("1. Main Menu Scene"));
    StepUntil(d, [&] { return Shows(Slot(d, "Menu Icons", 3)); });
    EXPECT_TRUE(Shows(Slot(d, "Menu Icons", 3)));
    EXPECT_TRUE(d.Find("ServerIconAD/Icon Canvas/Loading Icons/Placement")->activeSelf());
    ASSERT_TRUE(d.LoadScene("3. Bedroom Scene"));
    d.Step();
    EXPECT_FALSE(d.Find("ServerIconAD/Icon Canvas/Menu Icons/Placement")->activeInHierarchy());
    EXPECT_FALSE(d.Find("ServerIconAD/Icon Canvas/Loading Icons/Placement")->activeInHierarchy());
  }
  options.iconAdsLink = link;
}

TEST_F(IconAdsTest, EveryServerFaultLeavesEmptySlotsOneWarningEachAndNoStalledFrame) {
  // A fault names what the server does wrong, and the second field says whether it does so for the
  // list or for the pictures.
  struct Case {
    const char* fault;
    const char* on;
  } cases[] = {{"500", "list"},      {"garbage", "list"},    {"truncated", "list"}, {"huge", "list"},
               {"reset", "list"},    {"notimage", "icons"},  {"500", "icons"},      {"huge", "icons"},
               {"garbage", "icons"}, {"truncated", "icons"}, {"reset", "icons"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + " on " + c.on);
    // Every case gets a new server and a new driver, so the request counts and the log start from
    // nothing.
    IconAdServer server(PLAYHOUSE_SOURCE_DIR "/tests/platform/fixtures/icons",
                        {"--fault", c.fault, "--on", c.on, "--huge-mb", "16"});
    ASSERT_TRUE(server.running());
    HeadlessDriver d;
    Start(d, server.Url("/list.json"));
    ServerIconAD* fetcher = ServerIconAD::serverAdInstance.get();
    // Long enough for every try the fetcher makes (1 + 2 + 4 + 8 + 16 s of game time between them).
    double longest = StepFrames(d, 40 * 60);
    // Frames can run faster than the network answers, so requests still open get up to 5 s more.
    // Those frames count towards the longest one too.
    longest = std::max(longest, StepUntil(
                                    d, [&] { return http.PendingCount() == 0; }, 5));
    // 120 frames are 2 s, more than the 1.5 s within which a ready icon has to appear, so an empty
    // slot here is not just a slow one.
    d.Step(120);
    for (const char* slot : {"Icon 1", "Icon 2", "Icon 3"}) {
      auto* s = d.Find(std::string("ServerIconAD/Icon Canvas/Menu Icons/Placement/") + slot)->GetComponent<TSIconAds>();
      EXPECT_FALSE(Shows(s)) << slot;
    }
    json saw = ServerSaw(server);
    // For a list fault each list request is a failure. For a picture fault the counts of all paths
    // below /icons/ are added up, so two pictures asked for once each give 2.
    int failed = std::string(c.on) == "list" ? saw.value("/list.json", 0) : 0;
    if (std::string(c.on) == "icons")
      for (auto& [path, n] : saw.items())
        if (path.rfind("/icons/", 0) == 0) failed += n.get<int>();
    EXPECT_GT(failed, 0);
    if (std::string(c.on) == "list") {
      // One side is made a std::string so that the text is compared; two plain char pointers would
      // compare addresses. An unreadable list leaves the try count at 0, while the other list
      // faults use up every try.
      EXPECT_EQ(fetcher->listTries(), c.fault == std::string("garbage") ? 0 : ServerIconAD::kMaxListTries);
      EXPECT_FALSE(fetcher->adsFetched);
    } else {
      // A list that arrived counts as fetched even when none of its pictures did.
      EXPECT_TRUE(fetcher->adsFetched);
    }
    // Garbage is a list that cannot be read: one warning, no new request.
    EXPECT_EQ(IconWarnings(d.log), c.fault == std::string("garbage") && std::string(c.on) == "list" ? 1 : failed);
    EXPECT_LT(longest, 50) << "no frame waits on the network";
  }
}

// Reads bodies as the fetcher does, outside any server.
class IconListTest : public ::testing::Test {
 protected:
  // Returns the ids in list order and leaves the warning count and the ads of this body in the
  // members. Each call makes its own driver, so warnings of an earlier body do not add up.
  std::vector<int> Ids(const std::string& body, bool* read = nullptr) {
    HeadlessDriver d;
    SceneObject* o = d.world.CreateObject("Fetcher");
    // Comes before AddComponent, so that the fetcher is never on an active object.
    o->SetActive(false);  // no request: only the reader
    auto* f = o->AddComponent<ServerIconAD>();
    bool ok = f->ReadList(body);
    if (read) *read = ok;
    warnings = IconWarnings(d.log);
    std::vector<int> ids;
    for (const IconAd& a : f->fetchedAds) ids.push_back(a.id);
    // Copied out because the component goes away with the driver when this function returns.
    ads = f->fetchedAds;
    return ids;
  }
  int warnings = 0;
  std::vector<IconAd> ads;
};

TEST_F(IconListTest, JsonFirstThenRecordByRecordAndEveryBodyTheOldReaderTookStillReads) {
  // The return value and the ids are separate results. The broken record returns false yet keeps
  // id 1, while the list with non-objects returns true, keeps id 4 and gives one warning for two
  // skipped entries. An id of the wrong kind keeps its record with id 0.
  struct Case {
    const char* what;
    std::string body;
    bool read;
    std::vector<int> ids;
    int warnings;
  } cases[] = {
      {"compact array", R"([{"id":1,"active":true},{"id":2}])", true, {1, 2}, 0},
      {"spaced and indented", "[\n  {\"id\": 1},\n  {\"id\": 2}\n]\n", true, {1, 2}, 0},
      {"text after the last object", R"([{"id":1},{"id":2}]  <!-- served by -->)", true, {1, 2}, 0},
      {"no closing bracket", R"([{"id":1},{"id":2})", true, {1, 2}, 0},
      {"an empty piece", R"([{"id":1}},{"id":2}])", true, {1, 2}, 0},
      {"a brace inside a value (JSON reads it)", R"([{"id":1,"bundle_id":"a}b"}])", true, {1}, 0},
      {"unknown members and wrong kinds", R"([{"id":"7","x":{"y":1},"active":1,"hit_link":3}])", true, {0}, 0},
      {"an empty list", "[]", true, {}, 0},
      {"not objects", R"([1,{"id":4},"x"])", true, {4}, 1},
      {"an object, not a list", R"({"id":1})", false, {}, 1},
      {"broken record", R"([{"id":1},{"id":})", false, {1}, 1},
      {"no ads in it", "Service Unavailable", false, {}, 1},
  };
  for (const Case& c : cases) {
    bool read = false;
    // This call has to come first, because it fills the flag and the warning count that the next
    // two lines compare.
    EXPECT_EQ(Ids(c.body, &read), c.ids) << c.what;
    EXPECT_EQ(read, c.read) << c.what;
    EXPECT_EQ(warnings, c.warnings) << c.what;
  }
  Ids(R"([{"id":3,"bundle_id":"com.a.b","image_url":"u","active":true,"image_link":"http://h/i.png","hit_link":"http://h/hit/3"}])");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].bundle_id, "com.a.b");
  EXPECT_EQ(ads[0].image_url, "u");
  EXPECT_TRUE(ads[0].active);
  EXPECT_EQ(ads[0].image_link, "http://h/i.png");
  EXPECT_EQ(ads[0].hit_link, "http://h/hit/3");
  // Reading a list only fills in the fields; an ad becomes ready once its picture is there.
  EXPECT_FALSE(ads[0].ready);
  std::string many = "[";
  // Builds ids 0 to 99 with a comma before each record but the first. The reader keeps kMaxAds of
  // them and warns once, not once for each record it drops.
  for (int i = 0; i < 100; ++i) many += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + "}";
  EXPECT_EQ(Ids(many + "]").size(), ServerIconAD::kMaxAds);
  EXPECT_EQ(warnings, 1);
}

// Server data that tries to reach further than an icon: odd package ids, links of other schemes.
TEST_F(IconAdsTest, HostileListValuesNeverReachTheLinkOpenerOrTheWebUnchecked) {
  // The process id keeps test runs at the same time out of each other's folder, and remove_all
  // clears leftovers of an earlier run that had the same id.
  fs::path folder = fs::temp_directory_path() / ("playhouse-hostile-icons-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(PLAYHOUSE_SOURCE_DIR "/tests/platform/fixtures/icons/farm.png", folder / "farm.png");
  json ads = json::array();
  // An empty link leaves the member out of the record, so the server's own link is used for it.
  auto ad = [&](int id, const std::string& bundle, const std::string& hit, const std::string& image = "") {
    json a = {{"id", id}, {"bundle_id", bundle}, {"image_url", "x"}, {"active", true}, {"image", "farm.png"}};
    if (!hit.empty()) a["hit_link"] = hit;
    if (!image.empty()) a["image_link"] = image;
    ads.push_back(a);
  };
  // The faults are mixed on purpose: ad 1 has only a bad hit link, ads 3 and 5 only a bad package
  // id, ad 2 both, and ad 4 a bad id and a bad picture link.
  ad(1, "com.good.app", "javascript:alert(1)");
  ad(2, "com.x\"; rm -rf ~ #", "file:///etc/passwd");
  ad(3, "com.a&b=c", "");
  ad(4, "com.fine.app\nSet-Cookie: x", "", "file:///etc/passwd");
  ad(5, "com.ünïcode.app", "");
  std::ofstream(folder / "ads.json") << ads.dump();
  IconAdServer server(folder.string());
  ASSERT_TRUE(server.running());
  HeadlessDriver d;
  Start(d, server.Url("/list.json"));
  ServerIconAD* fetcher = ServerIconAD::serverAdInstance.get();
  // The pictures are requested after the list has arrived, so adsFetched alone would end the wait
  // too soon.
  StepUntil(d, [&] { return fetcher->adsFetched && http.PendingCount() == 0; });
  ASSERT_EQ(fetcher->fetchedAds.size(), 5u);
  // Index 3 is the ad with id 4.
  EXPECT_FALSE(fetcher->fetchedAds[3].ready) << "a picture link that is not http(s) is not fetched";
  // Called directly and not by tapping, so that ads without a visible icon, such as ad 4, are
  // tried as well.
  for (const IconAd& a : fetcher->fetchedAds) a.CallIcon();
  StepUntil(
      d, [&] { return http.PendingCount() == 0; }, 3);
  d.Step(10);
  // The store page and the hit are judged apart: ad 1 opens its page although its hit link is
  // refused, and ads 3, 4 and 5 count a hit although no page opens.
  EXPECT_EQ(links.opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.good.app"});
  json saw = ServerSaw(server);
  // The tap still counts where the hit link is the server's own, whatever the package id.
  EXPECT_EQ(json::parse(FetchNow(server.Url("/hits")).body), json({{"3", 1}, {"4", 1}, {"5", 1}}));
  for (auto& [path, n] : saw.items()) EXPECT_EQ(path.find("passwd"), std::string::npos) << path;
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "Not a package id, no store page opened: 'com.x\"; rm -rf ~ #'"));
  // The line break in the id is logged as the four characters \x0a, so one value cannot spread
  // over two log lines.
  EXPECT_TRUE(
      d.log.ContainsAt(LogLevel::Warning, "Not a package id, no store page opened: 'com.fine.app\\x0aSet-Cookie: x'"));
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "Icon ad 1: hit link is not an http(s) link, not requested"));
  EXPECT_TRUE(d.log.ContainsAt(LogLevel::Warning, "Icon ad 4: picture link is not an http(s) link"));
  fs::remove_all(folder);
}

TEST_F(IconAdsTest, ADuplicatedIdIsOneIconOneStorePageAndOneHit) {
  fs::path folder = fs::temp_directory_path() / ("playhouse-twice-icons-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(PLAYHOUSE_SOURCE_DIR "/tests/platform/fixtures/icons/space.png", folder / "space.png");
  json ad = {{"id", 3},
             {"bundle_id", "com.playhouse.friends.space"},
             {"image_url", "x"},
             {"active", true},
             {"image", "space.png"}};
  std::ofstream(folder / "ads.json") << json::array({ad, ad}).dump();
  IconAdServer server(folder.string());
  HeadlessDriver d;
  Start(d, server.Url("/list.json"));
  TSIconAds* three = Slot(d, "Menu Icons", 3);
  StepUntil(d, [&] { return Shows(three); });
  ASSERT_TRUE(Shows(three));
  // Two seconds in which the second copy of the record could still attach itself to a slot.
  d.Step(120);
  EXPECT_EQ(ServerIconAD::serverAdInstance->attachedObjects.size(), 1u);
  d.Tap(Centre(three));
  StepUntil(
      d, [&] { return http.PendingCount() == 0; }, 3);
  d.Step(5);
  EXPECT_EQ(links.opened.size(), 1u);
  json hits;
  // No frame is stepped here, since the request was already waited for above; only the server's
  // count is polled.
  for (int i = 0; i < 100 && hits.empty(); ++i, std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    hits = json::parse(FetchNow(server.Url("/hits")).body);
  EXPECT_EQ(hits, json({{"3", 1}}));
  fs::remove_all(folder);
}

TEST_F(IconAdsTest, OfflineTheListWaitsLongerEachTimeAndIsAskedForOnceTheNetworkIsBack) {
  // Declared before the driver so that it outlives it. Start is not used because it would install
  // the fixture's real client.
  RecordingHttpClient recording;
  HeadlessDriver d;
  Application::SetNetworkReachable(false);
  json scene = IconScene("http://127.0.0.1:9/list.json");
  d.world.RegisterScene("1. Main Menu Scene", [scene](World& w) { ASSERT_TRUE(AddSceneJson(w, scene, "icons")); });
  d.UseHttp(recording);
  ASSERT_TRUE(d.LoadScene("1. Main Menu Scene"));
  // The pauses grow by a second each: 1 + 2 + 3 + 4 + 5 puts the last check at 15 s, and the next
  // comes 6 s later at 21 s. Stopping at 20 s lands between the two.
  d.StepSeconds(20);
  EXPECT_TRUE(recording.sent.empty());
  EXPECT_EQ(ServerIconAD::serverAdInstance->waitTime, 6) << "checked after 1, 3, 6, 10 and 15 s";
  Application::SetNetworkReachable(true);
  // 20.9 s is still before the check, so the returning network does not cut the running pause
  // short. The next 0.2 s pass 21 s.
  d.StepSeconds(0.9f);
  EXPECT_TRUE(recording.sent.empty());
  d.StepSeconds(0.2f);
  ASSERT_EQ(recording.sent.size(), 1u) << "at the check of 21 s";
  EXPECT_EQ(recording.sent[0].url, "http://127.0.0.1:9/list.json");
}

}  // namespace
}  // namespace ph::test
