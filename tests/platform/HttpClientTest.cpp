/*
 * Checks that HTTP requests are answered on the frame loop, first through CurlHttpClient against a
 * local icon-ad server, then through the driver's recording client, and that SdlImageDecoder turns
 * down bad pictures. A test sends through HttpClient::Current(), which UseHttp points at the
 * client under test, then steps frames until the handle is done and judges its response. The
 * handle owns the request: dropping or cancelling it silences the callback unless it was detached.
 * FetchNow goes round the frame loop to ask the server what it saw or to set its faults.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/headless/HeadlessDriver.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/scene/Behaviour.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/system/Application.h"
#include "tests/frontend/PixelKit.h"
#include "tests/support/IconAdServer.h"

namespace ph::test {

// A behaviour that keeps a request, as the icon-ad fetcher will.
class RequestHolder : public Behaviour {
  PH_COMPONENT_TYPE(RequestHolder)
 public:
  // Owned by the component, so destroying the scene object destroys the handle too, and that
  // cancels the request.
  HttpRequest request;
};
PH_DEFINE_COMPONENT(RequestHolder, Behaviour)

namespace {

using Clock = std::chrono::steady_clock;

// Fractions are kept, so frames shorter than a millisecond still compare properly.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// GoogleTest builds a new fixture for each test, so each one starts with its own server, with no
// hits counted and no faults set.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing server gives one
    // clear message.
    ASSERT_TRUE(server.running()) << "tools/icon-ad-server did not start";
    d.UseHttp(http);
  }
  // Reachability is static state that outlives the fixture. A test that stops early while offline
  // would otherwise leave later tests offline.
  void TearDown() override { Application::SetNetworkReachable(true); }

  // Steps frames (at most `seconds` of wall time) until `done`; returns the longest frame in milliseconds.
  double StepUntil(const std::function<bool()>& done, double seconds = 5) {
    // Stays 0 when done() already holds, as no frame is run. Running out of time is not reported
    // either, so callers check the result themselves afterwards.
    double longest = 0;
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < until) {
      auto start = Clock::now();
      d.Step();
      longest = std::max(longest, Ms(Clock::now() - start));
      // The pause comes after the measurement, so it doesn't count towards the longest frame.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return longest;
  }
  // Wall time while frames run, for answers that must not come.
  void StepFor(double seconds) {
    // The condition never holds, so the whole time is used up.
    StepUntil([] { return false; }, seconds);
  }
  // The body is a JSON object from hit id to count, such as {"3": 1}, or {} when there were none.
  std::string Hits() { return FetchNow(server.Url("/hits")).body; }

  // Slow answers come after 0.3 s.
  IconAdServer server{PLAYHOUSE_SOURCE_DIR "/tests/platform/fixtures/icons", {"--delay", "0.3"}};
  CurlHttpClient http{std::make_shared<SdlImageDecoder>()};
  // Declared last and so destroyed first, while the client it was given still exists.
  HeadlessDriver d;
};

TEST_F(HttpClientTest, TheListAndItsPicturesArriveOnTheFrameLoop) {
  bool inFrame = false;
  std::thread::id thread;
  HttpRequest list = HttpClient::Current().GetText(server.Url("/list.json"), [&](const HttpResponse&) {
    // Only recorded here and checked after the wait. If the callback never ran, inFrame would
    // still be false and thread would match no running thread, so both checks would fail.
    inFrame = d.world.InFrame();
    thread = std::this_thread::get_id();
  });
  EXPECT_TRUE(list.pending());
  StepUntil([&] { return list.done(); });
  ASSERT_TRUE(list.done());
  const HttpResponse& r = list.response();
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(inFrame);
  EXPECT_EQ(thread, std::this_thread::get_id());

  // The list keeps to the simplest form: each flat object right after "[" or ",".
  auto ads = nlohmann::json::parse(r.body);
  ASSERT_EQ(ads.size(), 3u);
  for (const auto& ad : ads)
    for (const char* key : {"id", "bundle_id", "image_url", "active", "image_link", "hit_link"})
      EXPECT_TRUE(ad.contains(key)) << key;
  // Walks the raw text from one "{" to its "}" and on to the next, because the parsed JSON no
  // longer shows spacing.
  size_t at = 0, objects = 0;
  while ((at = r.body.find('{', at)) != std::string::npos) {
    EXPECT_TRUE(r.body[at - 1] == '[' || r.body[at - 1] == ',') << r.body;
    size_t end = r.body.find('}', at);
    // After the last object find returns npos, which is larger than any position, so the check
    // holds there as well.
    EXPECT_EQ(r.body.find('{', at + 1) > end, true) << "no object inside another";
    at = end;
    ++objects;
  }
  EXPECT_EQ(objects, 3u);

  struct Case {
    const char* file;
    int width, height;
    // Channels from 0 to 255, while GetPixel gives 0 to 1; hence the factor 255 below. A
    // difference of up to 6 steps is accepted, as JPEG does not keep exact colours.
    int r, g, b;  // the middle pixel
  } cases[] = {{"farm.png", 64, 64, 0xFF, 0x9F, 0x9A},
               {"ocean.jpg", 64, 48, 0xFF, 0xF7, 0xE8},
               {"space.png", 48, 48, 0xFF, 0xE0, 0x8A}};
  for (const Case& c : cases) {
    HttpRequest img = HttpClient::Current().GetImage(server.Url(std::string("/icons/") + c.file));
    StepUntil([&] { return img.done(); });
    const HttpResponse& ir = img.response();
    ASSERT_TRUE(ir.ok()) << c.file << ": " << ir.error;
    ASSERT_TRUE(ir.image);
    EXPECT_EQ(ir.image->width, c.width) << c.file;
    EXPECT_EQ(ir.image->height, c.height) << c.file;
    Color mid = ir.image->GetPixel(c.width / 2, c.height / 2);
    EXPECT_NEAR(mid.r * 255, c.r, 6) << c.file;
    EXPECT_NEAR(mid.g * 255, c.g, 6) << c.file;
    EXPECT_NEAR(mid.b * 255, c.b, 6) << c.file;

    // The renderer draws it as a sprite: 1 unit = 50 pixels here, so it covers the middle of the picture.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL reads SDL_VIDEODRIVER when its video part starts, so the variable is set before the
    // scene exists.
    PixelScene scene;
    SceneObject* o = scene.driver.world.CreateObject("Icon");
    o->AddComponent<SpriteView>()->sprite =
        MakeImageSprite(ir.image, 0, 0, ir.image->width, ir.image->height, {0.5f, 0.5f}, 100);
    Image shot = scene.Render();
    EXPECT_TRUE(Near(PixelAt(shot, 100, 50), {c.r, c.g, c.b}, 8)) << c.file << " " << Describe(PixelAt(shot, 100, 50));
  }
}

// Every misbehaviour of the server ends in a clean answer the caller can judge, and no frame waits for it.
TEST_F(HttpClientTest, EachServerFaultEndsCleanlyWithoutStallingAFrame) {
  HttpOptions quick;
  // Shorter than the server's delay of 0.3 s, so the timeout always comes before the slow answer.
  quick.totalTimeout = 0.1;
  HttpOptions small;
  // 64 * 1024 is 65536, the number expected in the error text.
  small.maxBytes = 64 * 1024;
  struct Case {
    const char* what;
    std::string url;
    bool image;
    HttpOptions options;
    // True when the transfer itself failed. A complete answer with status 500 is no network error,
    // but a body cut short is one, even though its status 200 had already arrived.
    bool networkError;
    long status;
    const char* error;  // a fragment of the reason, "" when none is expected
  } cases[] = {
      {"500", server.Url("/list.json?fault=500"), false, {}, false, 500, ""},
      {"garbage is a body like any other", server.Url("/list.json?fault=garbage"), false, {}, false, 200, ""},
      {"truncated", server.Url("/list.json?fault=truncated"), false, {}, true, 200, ""},
      {"huge, with no length announced", server.Url("/list.json?fault=huge"), false, small, true, 200,
       "body over 65536"},
      {"reset", server.Url("/list.json?fault=reset"), false, {}, true, 0, ""},
      {"slow, past the total timeout", server.Url("/list.json?fault=slow"), false, quick, true, 0, "timed out"},
      {"not a picture", server.Url("/icons/farm.png?fault=notimage"), true, ImageRequestOptions(), false, 200,
       "not a picture"},
      {"a picture over its cap", server.Url("/icons/farm.png"), true, HttpOptions{10, 30, 100}, true, 200,
       "body over 100 bytes"},
      {"a picture from a server error", server.Url("/icons/farm.png?fault=500"), true, ImageRequestOptions(), false,
       500, "HTTP status 500"},
      {"nobody listening", "http://127.0.0.1:1/list.json", false, {}, true, 0, ""},
  };
  double longest = 0;
  for (const Case& c : cases) {
    HttpClient& client = HttpClient::Current();
    // No callback is given; the loop polls the handle instead.
    HttpRequest r = c.image ? client.GetImage(c.url, {}, c.options) : client.GetText(c.url, {}, c.options);
    auto start = Clock::now();
    longest = std::max(longest, StepUntil([&] { return r.done(); }, 10));
    ASSERT_TRUE(r.done()) << c.what;
    const HttpResponse& a = r.response();
    bool garbage = std::string(c.what) == "garbage is a body like any other";
    // Only a complete answer with a good status is ok, and a picture must also decode: the "not a
    // picture" case has status 200 and no network error, yet is not ok.
    EXPECT_EQ(a.ok(), garbage) << c.what;
    if (garbage) {
      EXPECT_EQ(a.body.size(), 3006u);
    }
    EXPECT_EQ(a.networkError, c.networkError) << c.what << ": " << a.error;
    // Status 0 together with a network error means the case makes no claim about the status, so it
    // is not compared.
    if (c.status || !c.networkError) {
      EXPECT_EQ(a.status, c.status) << c.what;
    }
    // An empty fragment is found in any string, so cases with "" pass here whatever the reason
    // says.
    EXPECT_NE(a.error.find(c.error), std::string::npos) << c.what << ": " << a.error;
    EXPECT_FALSE(a.image) << c.what;
    EXPECT_LT(Ms(Clock::now() - start), 3000) << c.what << " took its time";
  }
  // A frame that waited on the network would take about a second or more here.
  EXPECT_LT(longest, 250) << "a frame waited on the network";
}

TEST_F(HttpClientTest, AnAbandonedRequestNeverCallsBack) {
  HttpClient& client = HttpClient::Current();
  auto slow = server.Url("/list.json?fault=slow");
  int calls = 0;
  // The handle goes before the answer comes.
  {
    // The handle dies at the closing brace, before any frame has run.
    HttpRequest r = client.GetText(slow, [&](const HttpResponse&) { ++calls; });
  }
  // Cancelled by hand.
  HttpRequest cancelled = client.GetText(slow, [&](const HttpResponse&) { ++calls; });
  cancelled.Cancel();
  EXPECT_FALSE(cancelled.pending());
  // Its behaviour is destroyed with its object.
  SceneObject* owner = d.world.CreateObject("Fetcher");
  auto* holder = owner->AddComponent<RequestHolder>();
  holder->request = client.GetText(slow, [&](const HttpResponse&) { ++calls; });
  // One that is kept shows the wait is long enough for an answer.
  int kept = 0;
  // ok() adds 1 for a good answer and 0 for a failure, so a failed control request can't pass as
  // proof.
  HttpRequest control = client.GetText(slow, [&](const HttpResponse& r) { kept += r.ok(); });
  d.Step();
  d.world.Destroy(owner);
  // This frame lets the destruction of the owner take effect before the requests are counted.
  d.Step();
  // Four requests were sent and three were given up, which leaves the control.
  EXPECT_EQ(http.PendingCount(), 1u);
  StepUntil([&] { return kept == 1; });
  // The abandoned requests were sent before the control, so another 0.3 s is ample for a stray
  // callback to show up.
  StepFor(0.3);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, AClientGoingWithRequestsInFlightStopsAtOnce) {
  int calls = 0;
  // Declared outside the client so that the handle outlives it.
  HttpRequest kept;
  auto other = std::make_unique<CurlHttpClient>();
  d.UseHttp(*other);
  kept = other->GetText(server.Url("/list.json?fault=slow"), [&](const HttpResponse&) { ++calls; });
  d.Step(3);
  // The driver is given the fixture's client again before the other is destroyed, so it is not
  // left stepping a client that no longer exists.
  d.UseHttp(http);
  auto start = Clock::now();
  other.reset();
  EXPECT_LT(Ms(Clock::now() - start), 1000);
  // Destroying the client does not finish its requests: the handle gets no answer and the callback
  // is not run.
  EXPECT_FALSE(kept.done());
  kept.Cancel();  // the client is gone: nothing to tell
  StepFor(0.2);
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ACallbackMayDropItsHandleAndSendAgain) {
  HttpRequest r;
  int answers = 0;
  // Assigning to r replaces the handle whose callback is running at that moment, so the client
  // must cope with losing it mid-call. Answers 1 and 2 each send another request and answer 3
  // sends none, which ends the chain.
  std::function<void(const HttpResponse&)> again = [&](const HttpResponse& a) {
    EXPECT_TRUE(a.ok());
    if (++answers < 3) r = HttpClient::Current().GetText(server.Url("/list.json"), again);
  };
  r = HttpClient::Current().GetText(server.Url("/list.json"), again);
  StepUntil([&] { return answers == 3; });
  EXPECT_EQ(answers, 3);
}

TEST_F(HttpClientTest, OnlyHttpLinksAreFetchedAndNothingLeavesWhenOffline) {
  HttpClient& client = HttpClient::Current();
  int calls = 0;
  // The handles are kept because a dropped one would cancel its request and its callback would
  // never run.
  std::vector<HttpRequest> refused;
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "", "gopher://x",
                          "http://127.0.0.1/a b", "http://127.0.0.1/\n"})
    refused.push_back(client.GetText(url, [&](const HttpResponse& r) {
      ++calls;
      EXPECT_TRUE(r.networkError);
      EXPECT_EQ(r.error, "not an http(s) link");
    }));
  EXPECT_EQ(calls, 0) << "answers come with a frame, never inside the call";
  // One frame is enough, as refused links never reach the network.
  d.Step();
  EXPECT_EQ(calls, 7);

  Application::SetNetworkReachable(false);
  HttpRequest off = client.GetText(server.Url("/list.json?offline"));
  d.Step();
  EXPECT_TRUE(off.done());
  EXPECT_TRUE(off.response().networkError);
  EXPECT_EQ(off.response().error, "offline");
  Application::SetNetworkReachable(true);
  // The server's own record shows that the offline request never left; its "offline" error alone
  // would not prove that.
  auto seen = nlohmann::json::parse(FetchNow(server.Url("/requests")).body);
  EXPECT_FALSE(seen.contains("/list.json")) << seen.dump();
}

TEST_F(HttpClientTest, ADetachedHitIsSeenOnceByTheServer) {
  // Without Detach the temporary handle would go at the end of this statement and take the request
  // with it.
  HttpClient::Current().GetText(server.Url("/hit/3")).Detach();
  StepUntil([&] { return Hits() != "{}"; }, 5);
  // Leaves time for a second, unwanted hit to reach the server before the exact count is checked.
  StepFor(0.2);
  EXPECT_EQ(Hits(), R"({"3": 1})");
  EXPECT_EQ(http.PendingCount(), 0u);
}

// The server's control link sets faults for the next requests, and clears them and the counts.
TEST_F(HttpClientTest, TheServerMisbehavesWhenToldAndForgetsWhenCleared) {
  // Two faults are set for the list alone. The picture fetched between the two failing lists
  // neither fails nor uses one up, so the third list is good again.
  EXPECT_EQ(FetchNow(server.Url("/control?fault=500&on=list&count=2")).body, R"({"list": "500"})");
  EXPECT_EQ(FetchNow(server.Url("/list.json")).status, 500);
  EXPECT_EQ(FetchNow(server.Url("/icons/farm.png")).status, 200) << "only the list";
  EXPECT_EQ(FetchNow(server.Url("/list.json")).status, 500);
  EXPECT_EQ(FetchNow(server.Url("/list.json")).status, 200) << "two, then no more";
  FetchNow(server.Url("/hit/1"));
  // With no "on" given, the fault strikes the hit link too, while /hits still answers.
  FetchNow(server.Url("/control?fault=reset"));
  EXPECT_TRUE(FetchNow(server.Url("/hit/1")).networkError);
  EXPECT_EQ(Hits(), R"({"1": 2})") << "a hit counts even when its answer fails";
  FetchNow(server.Url("/control?clear=1"));
  EXPECT_EQ(Hits(), "{}");
  EXPECT_EQ(FetchNow(server.Url("/list.json")).status, 200);
}

// With no call to UseHttp, the driver's own recording client takes the requests and nothing goes
// out. Each answer is supplied by the test and delivered by the next Step.
TEST(HttpRecordingTest, AnswersOnlyWhatTheTestAnswersOnTheNextFrame) {
  HeadlessDriver d;
  int calls = 0;
  HttpRequest a = HttpClient::Current().GetText("http://example.test/list", [&](const HttpResponse&) { ++calls; });
  HttpRequest b = HttpClient::Current().GetImage("http://example.test/a.png");
  ASSERT_EQ(d.http.sent.size(), 2u);
  EXPECT_EQ(d.http.sent[1].kind, HttpCall::Kind::Image);
  // Frames alone don't answer anything, so the request is still pending after three of them.
  d.Step(3);
  EXPECT_TRUE(a.pending());
  HttpResponse ok;
  ok.status = 200;
  ok.body = "[]";
  EXPECT_TRUE(d.http.Respond("http://example.test/list", ok));
  EXPECT_EQ(calls, 0);
  d.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(a.response().body, "[]");
  // The list is already answered, so this fails only the picture request.
  d.http.FailAll();
  d.Step();
  EXPECT_TRUE(b.response().networkError);
  EXPECT_EQ(d.http.CountSent("http://example.test/list"), 1);
}

TEST(ImageDecoderTest, HeadersDecideBeforeAnyPixelIsDecoded) {
  SdlImageDecoder decoder;
  Image out;
  std::string why;
  // A PNG header that asks for 10000 x 10000 pixels, and nothing after it.
  std::string bomb("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x27\x10\0\0\x27\x10\x08\x06\0\0\0", 29);
  // At 4 bytes a pixel this picture would need 400 MB, so the size in the header has to be refused
  // before memory is set aside for it.
  EXPECT_FALSE(decoder.Decode(bomb, out, why));
  EXPECT_NE(why.find("more than 4096"), std::string::npos) << why;
  EXPECT_FALSE(decoder.Decode("GIF89a....", out, why));
  EXPECT_EQ(why, "neither PNG nor JPEG");
  // The start is that of a JPEG, so this gets past the check of the kind and fails for want of the
  // rest.
  EXPECT_FALSE(decoder.Decode(std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), out, why)) << "a JPEG cut short";
  // Twenty bytes end right after the width, so the header has no height to judge.
  std::string cut = bomb.substr(0, 20);
  EXPECT_FALSE(decoder.Decode(cut, out, why));
}

}  // namespace
}  // namespace ph::test
