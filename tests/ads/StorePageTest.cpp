/*
 * Feeds OpenStorePage one valid or malformed package id after another and compares three things:
 * its return value, the links that reached a recording opener, and the warning a refusal must log.
 * The expected link doubles as the verdict, since an empty one means the id is refused.
 */
#include <gtest/gtest.h>

#include "ads/StorePage.h"
#include "platform/core/Log.h"
#include "platform/system/Application.h"
#include "platform/system/Links.h"

namespace ph::test {
namespace {

// Every store button of the game (rate, the ads wrapper's RateUs, an icon's tap) goes through OpenStorePage.
TEST(StorePageTest, OnlyPackageIdsOpenTheStorePageAndNothingElseReachesTheOpener) {
  RecordingLinkOpener links;
  // The opener is process-wide and points to a local, so it is cleared again at the end of the
  // test.
  Application::SetLinkOpener(&links);
  LogCapture log;
  struct Case {
    const char* what;
    std::string id;
    std::string opened;  // empty: refused
  } cases[] = {
      {"a package id", "com.playhouse.game", "https://play.google.com/store/apps/details?id=com.playhouse.game"},
      {"digits and underscores", "com.play_house.game2",
       "https://play.google.com/store/apps/details?id=com.play_house.game2"},
      {"a space", "com.playhouse game", ""},
      {"quotes", "com.\"playhouse'.game", ""},
      {"a semicolon", "com.playhouse;rm -rf ~", ""},
      {"an ampersand", "com.playhouse&hl=xx", ""},
      {"a newline", "com.playhouse\n.game", ""},
      {"non-ASCII", "com.pläyhouse.game", ""},
      {"a link", "https://evil.example/x", ""},
      {"empty", "", ""},
      {"one part", "playhouse", ""},
  };
  for (const Case& c : cases) {
    // Link and log are emptied for each case, so a result left from the one before cannot satisfy
    // the checks.
    links.opened.clear();
    log.Clear();
    EXPECT_EQ(OpenStorePage(c.id), !c.opened.empty()) << c.what;
    EXPECT_EQ(links.opened, c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened})
        << c.what;
    if (c.opened.empty()) EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "Not a package id")) << c.what;
  }
  Application::SetLinkOpener(nullptr);
}

}  // namespace
}  // namespace ph::test
