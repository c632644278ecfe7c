#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "platform/headless/HeadlessDriver.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/physics/HitShape.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Behaviour.h"
#include "platform/sdl/SdlGraphics.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "tests/support/IconAdServer.h"

namespace ph {

// A prop that moves a little every frame.
class ServicesBenchProp : public Behaviour {
  PH_COMPONENT_TYPE(ServicesBenchProp)
 public:
  void OnFrame() override {
    Vec3 p = sceneObject().localPosition();
    p.x = p.x > 10 ? -10 : p.x + world().time.deltaTime;
    sceneObject().SetLocalPosition(p);
  }
};
PH_DEFINE_COMPONENT(ServicesBenchProp, Behaviour)

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kImages = 10;
constexpr int kSide = 512;   // noise: about 1 MB of PNG each, so the downloads and decodes take a while
constexpr int kFrames = 60;  // frames compared: the downloads take about 20 of them

// Ten pictures of noise served by the local icon-ad server, and a room of props to step.
struct Setup {
  Setup() : folder(fs::temp_directory_path() / ("playhouse-bench-icons-" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
    std::mt19937 random(7);
    for (int i = 0; i < kImages; ++i) {
      Image image(kSide, kSide);
      for (auto& b : image.pixels) b = uint8_t(random());
      std::vector<uint8_t> png = EncodePngBytes(image);
      std::ofstream(folder / ("noise" + std::to_string(i) + ".png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    server = std::make_unique<test::IconAdServer>(folder.string());
    d.UseHttp(http);
    for (int i = 0; i < 600; ++i) {
      SceneObject* o = d.world.CreateObject("Prop " + std::to_string(i));
      o->SetPosition({float(i % 40) * 0.5f - 10, float(i / 40) * 0.4f - 3, 0});
      o->AddComponent<SpriteView>()->sortingOrder = i;
      o->AddComponent<HitShape>()->size = {0.3f, 0.3f};
      if (i % 2 == 0) o->AddComponent<ServicesBenchProp>();
    }
    d.Step(2);
  }
  ~Setup() {
    server.reset();
    fs::remove_all(folder);
  }
  // One frame as the game paces them (a little idle time between), in milliseconds.
  double Frame() {
    auto start = Clock::now();
    d.Step();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return ms;
  }

  fs::path folder;
  std::unique_ptr<test::IconAdServer> server;
  CurlHttpClient http{std::make_shared<SdlImageDecoder>()};
  HeadlessDriver d;
};

Setup& Shared() {
  static Setup s;
  return s;
}

// The longest of kFrames frames from the moment ten pictures are asked for: they download, decode and
// arrive (each made into a sprite, as the icon slots do) meanwhile.
void BM_LongestFrameWhileTenImagesDownload(benchmark::State& state) {
  Setup& s = Shared();
  if (!s.server->running()) return state.SkipWithError("tools/icon-ad-server did not start");
  double frames = 0, runMs = 0;
  for (auto _ : state) {
    std::vector<HttpRequest> requests;
    std::vector<SpriteRef> sprites;
    int arrived = 0;
    auto start = Clock::now();
    for (int i = 0; i < kImages; ++i)
      requests.push_back(HttpClient::Current().GetImage(
          s.server->Url("/icons/noise" + std::to_string(i) + ".png"), [&](const HttpResponse& r) {
            ++arrived;
            if (r.image)
              sprites.push_back(MakeImageSprite(r.image, 0, 0, r.image->width, r.image->height, {0.5f, 0.5f}, 100));
          }));
    double longest = 0;
    int n = 0;
    while ((arrived < kImages || n < kFrames) && n < 5000) {
      longest = std::max(longest, s.Frame());
      ++n;
      if (arrived < kImages) frames += 1;
    }
    if (sprites.size() != size_t(kImages)) return state.SkipWithError("a picture did not arrive");
    runMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(longest / 1000);
  }
  state.counters["frames_downloading"] = frames / double(state.iterations());
  state.counters["run_ms"] = runMs / double(state.iterations());
}
BENCHMARK(BM_LongestFrameWhileTenImagesDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same room with nothing downloading, over as many frames (a longest frame out of more frames is
// longer by itself).
void BM_LongestFrameWithoutDownloads(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) {
    double longest = 0;
    for (int i = 0; i < kFrames; ++i) longest = std::max(longest, s.Frame());
    state.SetIterationTime(longest / 1000);
  }
}
BENCHMARK(BM_LongestFrameWithoutDownloads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace ph

BENCHMARK_MAIN();
