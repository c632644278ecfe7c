/*
 * Each test builds a shell command, runs it in a child process and judges it by its exit code, its
 * printed text or the files it leaves. `Game` writes the command line for the built executable,
 * and `Shell` wraps a line in a controlled environment, runs it and returns a `Result`. The
 * fixture gives each test an emptied folder named after the process id, and `Shell` derives the
 * same folder name on its own, so the two expressions have to stay equal for the clean-up to cover
 * both. The last test starts no game: it compares the setup script's package lists and reads the
 * run script and the README as text.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

// The playhouse executable as a player or a packager runs it: a real process, its exit code and its output.
namespace ph::test {
namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that no code was obtained: the pipe did not open, or the process ended
// without exiting normally.
struct Result {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: `it's` becomes `'it'\''s'`.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command with no display and no sound device, and saved data in a folder of this test process
// (never the player's); a run that hangs is stopped after 20 s (124).
Result Shell(const std::string& command) {
  // Worked out once per process. It names the same folder as the fixture's `dir`, so what a
  // command without `--data-dir` saves is removed in `TearDown` too.
  static const std::string data =
      (std::filesystem::temp_directory_path() / ("playhouse-command-" + std::to_string(::getpid()))).string();
  // The whole command is quoted once more, as the single argument of the inner `sh -c`. That lets
  // `timeout` cover compound lines such as `cd / && ...`, and leaves `$PATH` for the inner shell
  // to expand.
  std::string line =
      "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PLAYHOUSE_DATA_DIR=" +
      Quote(data) + " timeout 20 sh -c " + Quote(command) + " 2>&1";
  Result r;
  FILE* p = popen(line.c_str(), "r");
  if (!p) return r;
  // The pipe is read to its end before `pclose` waits for the process; waiting first could hang,
  // with the child blocked on a full pipe.
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) r.output.append(buffer, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class PlayhouseCommandTest : public ::testing::Test {
 protected:
  // The tests of one process share this path, so it is emptied first: files from an earlier test
  // cannot satisfy the checks of the next one.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("playhouse-command-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The built game, its data kept in the test's own folder.
  std::string Game(const std::string& args) const {
    // `args` goes in unquoted because it holds several options; a caller quotes any single value
    // in it that may contain spaces.
    return Quote(PLAYHOUSE_EXE) + " --data-dir " + Quote((dir / "data").string()) + " " + args;
  }
  fs::path dir;
};

TEST_F(PlayhouseCommandTest, AnUnknownSceneEndsTheRunWithItsMessageInAWindowAsHeadless) {
  // The trailing space in "--headless " separates it from `--scene`; the empty string is the run
  // with a window.
  for (const char* mode : {"", "--headless "}) {
    SCOPED_TRACE(*mode ? "headless" : "window");
    Result r = Shell(Game(std::string(mode) + "--scene nosuchroom"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Scene 'nosuchroom' does not exist"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("No scene to play ('nosuchroom')"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("No display"), std::string::npos) << "no window is tried for it\n" << r.output;
  }
}

TEST_F(PlayhouseCommandTest, QuietKeepsWarningsAndErrorsAndVerboseAddsDebugLines) {
  Result normal = Shell(Game("--headless --frames 2"));
  // The quiet run asks for a scene that does not exist so that there is an error line to keep; a
  // run without trouble could not show that errors still get through.
  Result quiet = Shell(Game("--headless --frames 2 --quiet --scene nosuchroom"));
  Result verbose = Shell(Game("--headless --frames 2 --verbose"));
  EXPECT_EQ(normal.exitCode, 0) << normal.output;
  EXPECT_NE(normal.output.find("[info] First frame after"), std::string::npos) << normal.output;
  EXPECT_EQ(normal.output.find("[debug]"), std::string::npos) << normal.output;
  EXPECT_EQ(quiet.output.find("[info]"), std::string::npos) << quiet.output;
  EXPECT_NE(quiet.output.find("[error] No scene to play"), std::string::npos) << quiet.output;
  EXPECT_EQ(verbose.exitCode, 0) << verbose.output;
  EXPECT_NE(verbose.output.find("[debug] Assets from "), std::string::npos) << verbose.output;
  EXPECT_NE(verbose.output.find("[info] First frame after"), std::string::npos) << verbose.output;
}

TEST_F(PlayhouseCommandTest, StateSnapshotsGoBesideEveryScriptMarkAndAtTheEnd) {
  // The test does not create `out`, so the run has to make the folder for its snapshots itself.
  Result r = Shell(Game("--headless --scene demo --script " + Quote(PLAYHOUSE_SOURCE_DIR "/docs/demo-press.script") +
                        " --state " + Quote((dir / "out" / "state.json").string())));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The names grow from the `--state` file: a number for each mark, then the mark's label if it
  // has one. Here the first mark is labelled `pressed`, the second has no label, and the plain
  // name is the snapshot at the end.
  for (const char* name : {"state-1-pressed.json", "state-2.json", "state.json"}) {
    std::ifstream f(dir / "out" / name);
    // Checked before parsing, since the parser would throw on a stream that did not open.
    ASSERT_TRUE(f.good()) << name << "\n" << r.output;
    auto state = nlohmann::json::parse(f);
    EXPECT_EQ(state["scene"], "demo") << name;
    // Starts false, so a missing object or a missing `UiText` component fails the test just as a
    // wrong text does.
    bool labelled = false;
    for (const auto& o : state["objects"])
      if (o["path"] == "Canvas/Press Label")
        for (const auto& c : o["components"])
          if (c["type"] == "UiText") labelled = c["text"] == "Pressed 1 time";
    EXPECT_TRUE(labelled) << name;
  }
  EXPECT_NE(r.output.find("State " + (dir / "out" / "state-1-pressed.json").string()), std::string::npos) << r.output;
}

TEST_F(PlayhouseCommandTest, InstalledItRunsFromAnywhereThroughASymlinkOnPath) {
  // `bin` lies outside the install prefix and holds nothing but the link, so no assets can be
  // found beside it.
  fs::path prefix = dir / "prefix", bin = dir / "elsewhere";
  Result install = Shell(Quote(CMAKE_COMMAND_PATH) + " --install " + Quote(PLAYHOUSE_BUILD_DIR) + " --prefix " +
                         Quote(prefix.string()));
  ASSERT_EQ(install.exitCode, 0) << install.output;
  for (const char* file : {"bin/playhouse", "share/playhouse/scenes/3. Bedroom Scene.json",
                           "share/playhouse/sprites/room/ball.svg", "share/playhouse/icons/playhouse.svg",
                           "share/applications/playhouse.desktop", "share/icons/hicolor/scalable/apps/playhouse.svg"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  fs::create_directories(bin);
  fs::create_symlink(prefix / "bin" / "playhouse", bin / "playhouse");

  // An assignment in front of one command, hence the trailing space. `$PATH` stays in double
  // quotes, outside `Quote`, so that the shell expands it and the system's own programs remain
  // reachable.
  std::string path = "PATH=" + Quote(bin.string()) + ":\"$PATH\" ";
  std::string data = " --data-dir " + Quote((dir / "data").string());
  // Started from `/`, so assets cannot be picked up relative to the source or build folder; the
  // debug line below must name the installed share folder.
  Result run = Shell("cd / && " + path + "playhouse --headless --frames 2 --verbose" + data);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("[debug] Assets from " + (prefix / "share" / "playhouse").string()), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("No scene to play"), std::string::npos) << run.output;

  Result version = Shell(path + "playhouse --version");
  EXPECT_EQ(version.exitCode, 0);
  // `rfind` with position 0 looks at the start of the text alone, so this tests for a prefix.
  EXPECT_EQ(version.output.rfind("playhouse ", 0), 0u) << version.output;
  Result help = Shell(path + "playhouse --help");
  for (const char* variable : {"PLAYHOUSE_DATA_DIR", "PLAYHOUSE_ASSETS", "PLAYHOUSE_FONT", "SDL_VIDEODRIVER"})
    EXPECT_NE(help.output.find(variable), std::string::npos) << variable;
}

// The run command needs no test-only packages, and the README's benchmark commands do not share (and so
// never find switched off) the folder the run command builds in.
TEST_F(PlayhouseCommandTest, TheRunCommandInstallsOnlyWhatTheGameNeedsAndBenchmarksBuildApart) {
  // Turns the script's listing, one package a line, into a set. It uses EXPECT because ASSERT
  // returns without a value and so does not compile in a function that returns one.
  auto packages = [](const std::string& task) {
    Result r = Shell("bash " + Quote(PLAYHOUSE_SOURCE_DIR "/tools/setup.sh") + " --list " + task);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::set<std::string> names;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) names.insert(line);
    return names;
  };
  std::set<std::string> game = packages("game"), all = packages("test");
  EXPECT_TRUE(game.count("libsdl2-dev") && game.count("cmake") && game.count("fonts-dejavu-core"));
  for (const char* testOnly :
       {"mono-mcs", "mono-runtime", "clang", "libgtest-dev", "libgmock-dev", "googletest", "libbenchmark-dev"}) {
    EXPECT_EQ(game.count(testOnly), 0u) << testOnly;
    EXPECT_EQ(all.count(testOnly), 1u) << testOnly;
  }
  // The game's list must be a subset of the test list, so setting up for tests also covers what
  // the game needs.
  for (const std::string& p : game) EXPECT_EQ(all.count(p), 1u) << p;

  auto text = [](const char* file) {
    std::ifstream f(std::string(PLAYHOUSE_SOURCE_DIR "/") + file);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  std::string run = text("tools/run.sh"), readme = text("README.md");
  EXPECT_NE(run.find("setup.sh game"), std::string::npos);
  EXPECT_NE(run.find("-B build/release -DCMAKE_BUILD_TYPE=Release -DPLAYHOUSE_TESTS=OFF -DPLAYHOUSE_BENCH=OFF"),
            std::string::npos);
  // Cut at the heading, so that a cmake line earlier in the README is not the one matched.
  std::string bench = readme.substr(readme.find("## Benchmarks"));
  std::smatch m;
  // The first group is the folder after `-B`, the second the flags up to `&` or the end of the
  // line. The match points into `bench`, which therefore has to be a named string that outlives
  // it.
  ASSERT_TRUE(std::regex_search(bench, m, std::regex("cmake -S \\. -B (\\S+) ([^&\\n]*)")));
  std::string folder = m[1], flags = m[2];
  EXPECT_NE(folder, "build/release") << "the run command's folder, benchmarks switched off";
  EXPECT_NE(flags.find("-DPLAYHOUSE_BENCH=ON"), std::string::npos) << flags;
  // The folder comes from the README's own configure line, so renaming it there without changing
  // the commands that start the benchmarks fails here.
  for (const char* b : {"runtime_bench", "interaction_bench", "render_bench", "startup_bench"})
    EXPECT_NE(bench.find("./" + folder + "/" + b), std::string::npos) << b;
}

}  // namespace
}  // namespace ph::test
