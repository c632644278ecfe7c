#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/script/InputScript.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "progress/PreferenceKeys.h"
#include "tests/frontend/PixelKit.h"
#include "tests/support/TempDataFolder.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;

// The house selection played into a house as a player does, drawn: its picture tapped, its bedroom, then the
// kitchen by the kitchen's navigation button. PLAYHOUSE_KEEP_PICTURES=DIR keeps the pictures to look at.
TEST(HouseLooksScreenshotTest, EachHouseIsItsOwnHomeInThePictures) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const char* keep = std::getenv("PLAYHOUSE_KEEP_PICTURES");
  fs::path out = keep ? fs::path(keep) : fs::temp_directory_path() / ("playhouse-houses-" + std::to_string(::getpid()));
  fs::create_directories(out);
  std::string previousRoot = Assets::Root();
  Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  for (int house : {1, 2}) {
    SCOPED_TRACE("house " + std::to_string(house));
    TempDataFolder data;
    for (const char* key : {PreferenceKeys::HouseUnlocked, PreferenceKeys::IsWeRated})
      PreferencesStore::Shared().SetInt(key, 1);
    HeadlessDriver d;
    d.SetScenesFolder(PLAYHOUSE_SOURCE_DIR "/assets/scenes");
    ASSERT_TRUE(d.LoadScene("2. Selection Scene"));
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(std::string("wait 1.5s\n") + "tap world " + (house == 1 ? "-3.4" : "3.4") + " 1\n" +
                                 "wait 8.5s\nscreenshot bedroom\ntap world -8.2 0.65\nwait 8s\nscreenshot kitchen\n",
                             "houses", &error))
        << error;
    FrontEndOptions options;
    options.headless = true;
    options.width = 640;
    options.height = 360;
    options.screenshot = (out / ("house" + std::to_string(house) + ".png")).string();
    options.script = &script;
    SdlFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(frontEnd.Run(d.world), 0);
    EXPECT_EQ(d.world.activeSceneName(), "5. Kitchen Scene");
  }
  // The same places of the same rooms in the two pictures: the bedroom's wallpaper (pink dots / periwinkle
  // stripes) and the kitchen's wall above the cabinets, right of the star bar (butter stripes / mint gingham).
  struct Spot {
    const char* picture;
    int x, y;
  } spots[] = {{"1-bedroom", 560, 120}, {"2-kitchen", 475, 75}};
  for (const Spot& s : spots) {
    Image one = ReadPng(out / ("house1-" + std::string(s.picture) + ".png"));
    Image two = ReadPng(out / ("house2-" + std::string(s.picture) + ".png"));
    ASSERT_EQ(one.width, 640) << s.picture;
    ASSERT_EQ(two.width, 640) << s.picture;
    Rgb a = PixelAt(one, s.x, s.y), b = PixelAt(two, s.x, s.y);
    EXPECT_FALSE(Near(a, b, 30)) << s.picture << ": " << Describe(a) << " and " << Describe(b);
  }
  Assets::SetRoot(previousRoot);
  if (!keep) fs::remove_all(out);
}

}  // namespace
}  // namespace ph::test
