/*
 * Covers how store links are built, which links may be opened and how, and how the machine is
 * judged to be online. Application passes an accepted link to whichever LinkOpener is installed;
 * the tests install a recording one, and run DesktopLinkOpener separately with a small script in
 * place of the real program. Routes are judged from table text handed in by the test, so those
 * results don't depend on the machine. The opener and the reachability setting are static, so the
 * tests that change them put them back at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/system/Application.h"
#include "platform/system/Links.h"
#include "platform/system/Network.h"

namespace ph::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWeb = "https://play.google.com/store/apps/details?id=";

TEST(LinksTest, StoreLinksCarryAnyPackageIdAsOneEncodedValue) {
  struct Case {
    const char* what;
    std::string id;
    // Written out by hand instead of computed, so the encoder is not checked against itself.
    // Escaping works on bytes: the two UTF-8 bytes of é become %C3%A9, and "%" becomes %25, so an
    // id that already holds "%20" comes out with "%2520".
    std::string encoded;
  } cases[] = {
      {"a plain id", "com.playhouse.game", "com.playhouse.game"},
      {"spaces", "com.x y", "com.x%20y"},
      {"quotes", "a\"b'c", "a%22b%27c"},
      {"a semicolon", "com.x;rm -rf", "com.x%3Brm%20-rf"},
      {"a second query key", "com.x&id=evil", "com.x%26id%3Devil"},
      {"a newline", "com.x\nLocation: y", "com.x%0ALocation%3A%20y"},
      {"non-ASCII", "com.\xC3\xA9t\xC3\xA9", "com.%C3%A9t%C3%A9"},
      {"escapes and fragments", "a%20b#top/../?", "a%2520b%23top%2F..%2F%3F"},
      {"shell", "$(touch x)`id`", "%24%28touch%20x%29%60id%60"},
      {"a zero byte", std::string("com.x\0y", 7), "com.x%00y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoreWebLink(c.id), kWeb + c.encoded) << c.what;
    EXPECT_EQ(StoreAppLink(c.id), "market://details?id=" + c.encoded) << c.what;
    EXPECT_TRUE(IsOpenableLink(StoreWebLink(c.id))) << c.what;
    EXPECT_FALSE(IsOpenableLink(StoreAppLink(c.id))) << c.what << ": a desktop never opens the store app";
    // With "&" escaped, an id such as "com.x&id=evil" stays one value and can't add a second query
    // key.
    EXPECT_EQ(StoreWebLink(c.id).find('&'), std::string::npos) << c.what;
  }
}

TEST(LinksTest, PackageIdsAreCheckedPartByPart) {
  // An id needs at least two parts joined by single dots. Each part starts with an ASCII letter
  // and goes on with letters, digits or underscores, so "com.1x" and "_a.b" both fail.
  for (const char* ok : {"com.playhouse.game", "a.b", "com.A_1.z9"}) EXPECT_TRUE(IsPackageId(ok)) << ok;
  for (const char* bad : {"", "com", "com.", ".com", "com..x", "com.1x", "com.x y", "com.x;y", "com.x-y",
                          "com.\xC3\xA9", "com.x/y", "_a.b"})
    EXPECT_FALSE(IsPackageId(bad)) << bad;
}

// Only http(s) links reach the opener, each once, and what is refused is logged without its control bytes.
TEST(LinksTest, OpenLinkHandsOverOnlyHttpLinks) {
  LogCapture log;
  RecordingLinkOpener opener;
  // Application keeps a pointer to this local object, so it has to be cleared before the test
  // returns.
  Application::SetLinkOpener(&opener);
  std::vector<std::string> opened = {"https://example.com/", "http://127.0.0.1:8765/x?a=1&b=%20",
                                     "HTTPS://Example.com/Path", "https://example.com/?q=$(touch%20x);'a'"};
  // Besides other schemes, this holds http links with no host, with raw spaces, quotes, angle
  // brackets or non-ASCII bytes, and with a "%" not followed by two hex digits.
  std::vector<std::string> refused = {"market://details?id=com.x",
                                      "javascript:alert(1)",
                                      "file:///etc/passwd",
                                      "data:text/html,hi",
                                      "ftp://example.com/",
                                      "//example.com/",
                                      "https://",
                                      "http:///path",
                                      "http://exa mple.com/",
                                      "https://example.com/\nX",
                                      "https://example.com/\"",
                                      "https://example.com/<b>",
                                      "https://ex\xC3\xA9.com/",
                                      "mailto:a@b.c",
                                      "",
                                      "https://example.com/%zz",
                                      "xdg-open --help"};
  for (const auto& u : opened) EXPECT_TRUE(Application::OpenLink(u)) << u;
  for (const auto& u : refused) EXPECT_FALSE(Application::OpenLink(u)) << u;
  // Comparing the whole list proves three things at once: the order is kept, no link is opened
  // twice or altered, and none of the refused ones got through.
  EXPECT_EQ(opener.opened, opened);
  for (const auto& u : opened) EXPECT_TRUE(log.Contains("Opening link " + u)) << u;
  // The newline is logged as the four characters \x0a, which keeps the entry on one line.
  EXPECT_TRUE(log.Contains("Link not opened (only http and https links are): https://example.com/\\x0aX"));
  for (const auto& l : log.Lines()) EXPECT_EQ(l.text.find('\n'), std::string::npos);
  Application::SetLinkOpener(nullptr);
  EXPECT_FALSE(Application::OpenLink("https://example.com/")) << "no opener: only logged";
}

// The desktop opener runs the program with the link as its one argument: nothing is read by a shell.
TEST(LinksTest, TheDesktopOpenerPassesTheLinkAsOneArgument) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("playhouse-opener-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path script = dir / "fake-opener";
  fs::path out = dir / "argv";
  {
    // The inner block closes the stream, so the script is complete before it is run. The script
    // writes to argv.part and then renames it, so once argv exists it holds both lines.
    std::ofstream f(script);
    f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".part\"\nmv \"" << out.string()
      << ".part\" \"" << out.string() << "\"\n";
  }
  // A file made by ofstream has no execute permission, and without it the opener could not start
  // the script.
  fs::permissions(script, fs::perms::owner_all);
  std::string url = "https://example.com/?q=$(touch%20" + (dir / "pwned").string() + ");x='`id`'&y=|z";
  DesktopLinkOpener opener(script.string());
  ASSERT_TRUE(opener.Open(url));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Open may return before the program has finished, so the result is awaited for up to 5 s.
  while (!fs::exists(out) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream f(out);
  std::string count, arg;
  std::getline(f, count);
  std::getline(f, arg);
  EXPECT_EQ(count, "1");
  // A shell would have acted on the $( ), the backquotes, the ";" and the "&". An argument equal
  // to the link shows that none of them was interpreted.
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));

  LogCapture log;
  // A program that can't be started is reported by Open itself, as false and a warning in the log.
  EXPECT_FALSE(DesktopLinkOpener((dir / "no-such-opener").string()).Open("https://example.com/"));
  EXPECT_TRUE(log.ContainsAt(LogLevel::Warning, "did not start"));
  fs::remove_all(dir);
}

TEST(NetworkTest, ADefaultRouteThroughAnInterfaceThatIsUpMeansReachable) {
  const std::string v4Header = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
  // A default route has zeros under both Destination and Mask, so it matches any address. The
  // local route below has a mask that is not zero and must not count.
  const std::string v4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
  const std::string v4Lan = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
  const std::string v6Default =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
      "00000400 00000002 00000000 00000003     eth0\n";
  // Its destination is all zeros too, as in v6Default, so the destination alone can't decide.
  const std::string v6Reject =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "ffffffff 00000001 00000000 00200200       lo\n";
  // Stands in for asking the system about an interface. It says yes to eth0 alone, so a default
  // route through lo does not count even in the cases where eth0 is up.
  auto up = [](const std::string& i) { return i == "eth0"; };
  auto down = [](const std::string&) { return false; };
  struct Case {
    const char* what;
    std::string v4, v6;
    bool eth0Up;
    bool reachable;
  } cases[] = {
      {"IPv4 default route", v4Header + v4Lan + v4Default, "", true, true},
      {"its interface is down", v4Header + v4Default, "", false, false},
      {"only the local network", v4Header + v4Lan, "", true, false},
      {"IPv6 default route", v4Header, v6Default, true, true},
      {"the loopback's reject route", v4Header, v6Reject, true, false},
      {"no tables at all", "", "", true, false},
      {"a default route on the loopback", v4Header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", "",
       true, false},
  };
  for (const Case& c : cases) {
    bool r = c.eth0Up ? HasDefaultRoute(c.v4, c.v6, up) : HasDefaultRoute(c.v4, c.v6, down);
    EXPECT_EQ(r, c.reachable) << c.what;
  }
}

TEST(NetworkTest, OfflineOverridesTheMachine) {
  Application::SetNetworkReachable(false);
  EXPECT_FALSE(Application::networkReachable());
  EXPECT_TRUE(Application::offline());
  // Drops the forced value, so the machine's state is asked again.
  Application::UseSystemNetworkCheck();
  // offline() follows the setting made by SetNetworkReachable, so it is false here even on a
  // machine with no network.
  EXPECT_FALSE(Application::offline());
  // Compared with the live check and not with true, so the test also passes on a machine without a
  // network.
  EXPECT_EQ(Application::networkReachable(), SystemNetworkReachable());
  // Leaves a known state for the tests that run after this one in the same process.
  Application::SetNetworkReachable(true);
  EXPECT_TRUE(Application::networkReachable());
}

}  // namespace
}  // namespace ph::test
