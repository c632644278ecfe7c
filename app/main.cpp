/*
 * Turns the command line and environment into one run of the game and its exit status. Options are
 * gathered first and checked together afterwards, so mistakes are reported before the world, sound
 * or window exists. Then the world is built with its services, a start scene is chosen and loaded,
 * and the front end runs it. Much of the setup is handed on as raw pointers or references to
 * locals of main, so the order of declaration and the detaching before return matter.
 */
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flow/SceneFlow.h"
#include "platform/ads/LocalAdsService.h"
#include "platform/assets/Assets.h"
#include "platform/audio/SoundOutput.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ReadFile.h"
#include "platform/core/RunState.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/prefs/DataFolder.h"
#include "platform/scene/World.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/script/InputScript.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/services/FrameServices.h"
#include "platform/services/ServiceOptions.h"
#include "platform/system/Application.h"
#include "platform/system/Links.h"
#include "platform/ui/UiSystem.h"

namespace {

// Goes to stdout for --help and to stderr after each rejected argument. The defaults it quotes are
// plain text, so a change to one in the code has to be repeated here.
const char* kUsage =
    "usage: playhouse [--scene NAME|FILE] [--data-dir DIR] [--windowed|--fullscreen] [--offline]\n"
    "                 [--ads fill|nofill|error|slow[:SECONDS]] [--icon-ads URL]\n"
    "                 [--headless] [--frames N] [--script FILE] [--screenshot FILE.png]\n"
    "                 [--state FILE.json] [--seed N] [--quiet|--verbose] [--version]\n"
    "\n"
    "  --scene NAME|FILE   the scene to start with: a name from assets/scenes, or a scene file\n"
    "  --data-dir DIR      where saved rooms and preferences live\n"
    "  --windowed          a 1280x720 window (the default); --fullscreen fills the screen (F11 toggles)\n"
    "  --offline           the game sees no network: no web request leaves it, every ad load fails\n"
    "  --ads ANSWER        how our local ads service answers loads (PLAYHOUSE_ADS; default fill):\n"
    "                      fill, nofill, error (a network error) or slow (fills after 6 s); ':SECONDS'\n"
    "                      sets the wait, e.g. fill:0 or slow:10\n"
    "  --icon-ads URL      the cross-promotion icon list (PLAYHOUSE_ICON_ADS; default\n"
    "                      http://127.0.0.1:8765/list.json, served by tools/icon-ad-server)\n"
    "  --headless          no window and no sound device: frames are drawn off-screen at 60 per second\n"
    "  --frames N          stop after N frames (headless default: 120, or the end of the script)\n"
    "  --script FILE       feed touches, mouse, keys and screenshot marks (docs/script-format.md)\n"
    "  --screenshot FILE   write the last frame as PNG; script marks go beside it as FILE-1.png, ...\n"
    "  --state FILE        write a JSON snapshot of the game at the end; script marks go beside it as\n"
    "                      FILE-1.json, ... (docs/script-format.md)\n"
    "  --seed N            the game's chances (stars, fish, clouds) drawn from seed N; headless runs use\n"
    "                      seed 1 unless told otherwise, so a script plays the same every time\n"
    "  --quiet             warnings and errors only\n"
    "  --verbose           debug lines too: the sound system's own, every ad and web request\n"
    "  --version           print the version and stop\n"
    "\n"
    "Environment:\n"
    "  PLAYHOUSE_DATA_DIR  saved data when --data-dir is not given (else $XDG_DATA_HOME/playhouse,\n"
    "                      else ~/.local/share/playhouse)\n"
    "  PLAYHOUSE_ASSETS    the assets folder, when none is installed with the game or in its build tree\n"
    "  PLAYHOUSE_FONT      the font for text (default DejaVu Sans)\n"
    "  PLAYHOUSE_ADS       how the local ads service answers when --ads is not given\n"
    "  PLAYHOUSE_ICON_ADS  the icon-ad list when --icon-ads is not given\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER   which display and sound system SDL uses\n"
    "\n"
    "Keys: F1 debug overlay, F11 fullscreen, Ctrl+Q quits; Escape quits too while no scene uses it as\n"
    "the back key. Closing the window, Ctrl+C and SIGTERM end the game as well. Quitting in a room saves it,\n"
    "as leaving it through a door would; a headless run whose frames or script run out does not.\n";

// The arguments, read one by one. Every mistake ends the run here with a message and status 2, so the game
// never starts on something other than what was asked.
class CommandLine {
 public:
  // Skips argv[0], the program's own name, and copies the rest into strings.
  CommandLine(int argc, char** argv) : args_(argv + 1, argv + argc) {}

  // Shares its cursor with Value, so a word consumed as a value is not offered again as an option.
  // Returns false, leaving `option` as it was, once the arguments run out.
  bool Next(std::string& option) {
    if (next_ >= args_.size()) return false;
    option = args_[next_++];
    return true;
  }
  // The option's value, which may not be empty.
  std::string Value(const std::string& option) {
    if (next_ >= args_.size()) Reject(option + " needs a value");
    const std::string& v = args_[next_++];
    if (v.empty()) Reject(option + " needs a value, got an empty one");
    return v;
  }
  // A value of plain digits, from `min` to INT_MAX.
  int WholeNumber(const std::string& option, int min) {
    // Value has already refused an empty string, so the digit test below sees at least one
    // character.
    std::string v = Value(option);
    char* end = nullptr;
    errno = 0;
    // The digit test comes first because strtoll alone would accept leading spaces, a sign or
    // trailing text: "12a" and "+5" become -1 here, which falls below the minimum of 0 that both
    // callers pass.
    long long n = v.find_first_not_of("0123456789") == std::string::npos ? std::strtoll(v.c_str(), &end, 10) : -1;
    // Two kinds of overflow are caught: a number too long for long long sets ERANGE, while
    // 99999999999 fits there but exceeds INT_MAX. The cast below therefore cannot lose digits.
    if (errno == ERANGE || n < min || n > INT_MAX)
      Reject(option + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(INT_MAX) +
             ", got '" + ph::Excerpt(v) + "'");
    return static_cast<int>(n);
  }
  // Being noreturn lets callers carry on as if the check had passed, as Value does when it indexes
  // args_. std::exit does not destroy the locals of main, so main calls this only before it
  // creates the world and its services.
  [[noreturn]] static void Reject(const std::string& what) {
    std::fprintf(stderr, "playhouse: %s\n%s", what.c_str(), kUsage);
    std::exit(2);
  }

 private:
  std::vector<std::string> args_;
  // Index of the first unread argument; it stops at args_.size().
  size_t next_ = 0;
};

// 16 MiB, or 16777216 bytes, the limit given to ReadWholeFile for a scene named by path.
constexpr size_t kMaxSceneFileBytes = size_t{16} << 20;

// A scene file given by path plays under the name it declares (or its file name). After each load of it,
// `refused` tells whether the loader turned the file down.
std::string RegisterSceneFile(ph::World& world, const std::string& path, const std::string& text, bool& refused) {
  // The fallback name: "rooms/attic.json" gives "attic".
  std::string name = std::filesystem::path(path).stem().string();
  // With exceptions turned off, bad JSON yields a discarded value that is not an object, so the
  // file name stands.
  auto j = nlohmann::json::parse(text, nullptr, false);  // the loader reports what is wrong with the file
  // The type is checked before get, which would throw on a "name" that is a number, for example.
  if (j.is_object() && j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
  // The lambda copies `path` but keeps a reference to `refused`, so that flag must live as long as
  // the world may load this scene.
  world.RegisterScene(name, [path, &refused](ph::World& w) { refused = !ph::AddSceneFile(w, path); });
  return name;
}

}  // namespace

// Returns 0 for --help and --version, 2 for a bad argument or a script that does not load, 1 when
// no scene can be played or the front end does not open, and otherwise what the front end's Run
// returns.
int main(int argc, char** argv) {
  ph::RunState::Reset();  // everything run-wide at its start value, as in every test run
  ph::FrontEndOptions options;
  options.startedAtMs = ph::SdlFrontEnd::ClockMs();
  std::string scene, script, dataDir;
  // -1 means no seed was given. WholeNumber yields nothing below 0, so --seed 0 stays a real
  // choice.
  int seed = -1;
  // The environment is read first and the options below overwrite it, which gives the command line
  // precedence.
  ph::ServiceOptions services = ph::ServiceOptions::FromEnvironment();
  CommandLine args(argc, argv);
  for (std::string a; args.Next(a);) {
    if (a == "--scene") {
      scene = args.Value(a);
    } else if (a == "--data-dir") {
      dataDir = args.Value(a);
    } else if (a == "--windowed") {
      options.fullscreen = false;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--offline") {
      services.offline = true;
    } else if (a == "--ads") {
      services.ads = args.Value(a);
    } else if (a == "--icon-ads") {
      services.iconAdsLink = args.Value(a);
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--frames") {
      options.frames = args.WholeNumber(a, 0);
    } else if (a == "--script") {
      script = args.Value(a);
    } else if (a == "--screenshot") {
      options.screenshot = args.Value(a);
    } else if (a == "--state") {
      options.state = args.Value(a);
    } else if (a == "--seed") {
      seed = args.WholeNumber(a, 0);
    } else if (a == "--quiet") {
      ph::SetLogThreshold(ph::LogLevel::Warning);
    } else if (a == "--verbose") {
      ph::SetLogThreshold(ph::LogLevel::Debug);
    } else if (a == "--version") {
      // Ends the run at once: options after this one are not read, though a mistake before it has
      // already been rejected.
      std::printf("playhouse %s\n", PLAYHOUSE_VERSION);
      return 0;
    } else if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else {
      CommandLine::Reject("unknown option '" + ph::Excerpt(a) + "'");
    }
  }
  // Selects the non-throwing filesystem calls. A path that does not exist yet simply counts as no
  // directory and passes.
  std::error_code ec;
  // Checks on combined options wait until the loop is done, so the order in which they were typed
  // does not matter.
  if (options.frames == 0 && !options.screenshot.empty())
    CommandLine::Reject("--frames 0 draws no frame for --screenshot to take");
  if (!options.screenshot.empty() && std::filesystem::is_directory(options.screenshot, ec))
    CommandLine::Reject("--screenshot " + options.screenshot + " is a directory; give a file name");
  if (!options.state.empty() && std::filesystem::is_directory(options.state, ec))
    CommandLine::Reject("--state " + options.state + " is a directory; give a file name");
  if (!dataDir.empty()) {
    // The override has to be set first, since Check is given no folder of its own.
    ph::DataFolder::SetOverride(dataDir);
    if (std::string why; !ph::DataFolder::Check(&why))
      CommandLine::Reject("--data-dir " + dataDir + " cannot hold saved data: " + why);
  }
  ph::LocalAdsSettings adsSettings;
  // Only the answer that won is parsed, so a bad PLAYHOUSE_ADS does no harm when --ads replaces
  // it.
  if (std::string why; !ph::LocalAdsSettings::Parse(services.ads, adsSettings, why))
    CommandLine::Reject("--ads (or PLAYHOUSE_ADS): " + why);
  if (!ph::IsHttpLink(services.iconAdsLink))
    CommandLine::Reject("--icon-ads (or PLAYHOUSE_ICON_ADS) needs an http or https link, got '" +
                        ph::PrintableForLog(services.iconAdsLink) + "'");
  // Published only after the ads answer and the icon link have passed their checks.
  ph::ServiceOptions::Current() = services;
  // A headless run without --seed gets 1, and --seed 0 gives 0 in either mode. A windowed run
  // without --seed is not seeded here.
  if (seed >= 0 || options.headless) ph::Random::Seed(static_cast<uint32_t>(seed >= 0 ? seed : 1));
  // The final 1 makes setenv replace drivers the user may have set in the environment.
  if (options.headless) {
    // Before SDL starts: no display and no sound device are needed.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  std::string assets = ph::FindAssetsFolder(argv[0]);
  ph::LogDebug("Assets from " + assets);
  ph::Assets::SetRoot(assets);
  if (services.offline) ph::Application::SetNetworkReachable(false);

  if (!options.screenshot.empty()) {
    // The folder for the pictures is made on demand, as for any output file.
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(options.screenshot).parent_path();
    // A bare "shot.png" has an empty parent and needs no folder, while "out/a/shot.png" creates
    // both levels.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  }

  ph::InputScript input;
  if (!script.empty()) {
    if (!input.LoadFile(script)) return 2;
    // Only a pointer is stored, so `input` must outlive the front end's run; as a local of main it
    // does.
    options.script = &input;
  }
  // A scene asked for by file: read here, so that a file that cannot be read is said so before anything opens.
  std::string sceneFile;
  // Declared ahead of `world` so that it is destroyed after it, because the registered scene
  // loader writes to it by reference.
  bool sceneFileRefused = false;
  // The length test keeps the subtraction from wrapping round on short names. It also leaves a
  // bare ".json" to be treated as a scene name.
  if (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json") {
    std::string why;
    if (!ph::ReadWholeFile(scene, kMaxSceneFileBytes, sceneFile, &why))
      CommandLine::Reject("--scene " + scene + ": cannot read the file (" + why + ")");
  }

  ph::World world;
  world.MakeCurrent();
  world.sortingLayers.LoadFile(assets + "/sorting-layers.json");
  ph::UiSystem ui(world);
  ph::PointerRouter::Of(world);
  ph::UseSceneFolder(world, assets + "/scenes");
  // Owned here and lent to the world's sound output as a raw pointer. It is destroyed before
  // `world`, which is why both ways out below first set the output back to nullptr.
  std::unique_ptr<ph::SoundBackend> audio = ph::OpenSdlAudio();
  ph::SoundOutput::Of(world).Use(audio.get());
  ph::CurlHttpClient http(std::make_shared<ph::SdlImageDecoder>());
  ph::LocalAdsService ads(world, adsSettings);
  ph::FrameServices frameServices(world, http, ads);
  ph::LogDebug("Ads: local service, " + adsSettings.Describe());
  // Headless runs only log the links they would open.
  ph::DesktopLinkOpener opener;
  if (!options.headless) ph::Application::SetLinkOpener(&opener);

  // Set before the first scene loads, so that the size is already in place by then.
  world.screen = {options.width, options.height};
  if (scene.empty()) {
    // Tried in this order, and the first that exists wins. If none does, `scene` stays empty and
    // is reported below.
    for (const char* candidate : {"1. Main Menu Scene", "3. Bedroom Scene", "demo"})
      if (world.SceneExists(candidate)) {
        scene = candidate;
        break;
      }
  } else if (!sceneFile.empty() || std::filesystem::is_regular_file(scene, ec)) {
    // Reached for a ".json" file with text in it, or for any other existing regular file. The
    // latter comes with empty text, so it plays under its file name. Anything else is left as a
    // scene name.
    scene = RegisterSceneFile(world, scene, sceneFile, sceneFileRefused);
  }
  // Before any window opens: a scene that cannot be played ends the run, in a window as headless.
  std::string problem;
  // The order of this chain matters: LoadSceneNow does the loading, the refused flag is meaningful
  // only after it, and the object count only once a scene is in.
  if (scene.empty())
    problem = "No scene to play: " + assets + "/scenes holds no start scene";
  else if (!world.LoadSceneNow(scene) || sceneFileRefused)
    problem = "No scene to play ('" + ph::Excerpt(scene) + "'): see the lines above, and " + assets + "/scenes";
  else if (world.ObjectCount() == 0)
    problem = "Scene '" + ph::Excerpt(scene) + "' has no objects: nothing to play";
  if (!problem.empty()) {
    ph::LogError(problem);
    ph::SoundOutput::Of(world).Use(nullptr);
    return 1;
  }

  // Leaving the game leaves the room: closing the window, Ctrl+Q or SIGTERM save it as a door would.
  options.onQuit = [] { ph::SaveRoomBeforeQuitting(); };
  ph::SdlFrontEnd frontEnd;
  // Run is skipped when Open fails. The status is held back so that the detaching below happens on
  // either outcome.
  int status = frontEnd.Open(options) ? frontEnd.Run(world) : 1;
  ph::Application::SetLinkOpener(nullptr);
  ph::SoundOutput::Of(world).Use(nullptr);
  return status;
}
