// The playhouse executable's command line: what it refuses, and what it says when a run cannot go as asked.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ph::test {
namespace {

namespace fs = std::filesystem;

// What one run left behind. An exit code of -1 means there was no normal exit to read, and it
// matches no status the tests expect.
struct Outcome {
  int exitCode = -1;
  std::string err;
};

// Wraps a string in single quotes for the shell. A quote inside cannot be escaped there, so it
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Leftovers from an earlier process with the same id are removed first.
    dir = fs::temp_directory_path() / ("playhouse-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "room.json") << R"({"name": "room", "objects": [{"name": "Main Camera",
        "position": [0, 0, -10], "components": [{"type": "Camera"}]}]})";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the executable through the shell and waits for it, so stderr is complete when it is read
  // back. The arguments go in as they stand, which lets a case pass several words or an empty '';
  // paths must therefore come quoted, from In().
  Outcome Playhouse(const std::string& args) {
    std::string err = (dir / "stderr").string();
    std::string command = Quote(PLAYHOUSE_EXE) + " --headless --data-dir " + Quote((dir / "data").string()) + " " +
                          args + " </dev/null >/dev/null 2>" + Quote(err);
    int status = std::system(command.c_str());
    Outcome run;
    // WEXITSTATUS only has a meaning when the shell exited normally.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream f(err);
    run.err.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return run;
  }
  // Names a path in the test folder without creating it, so the same call serves for files that
  // must be missing.
  std::string In(const std::string& name) const { return Quote((dir / name).string()); }

  fs::path dir;
};

TEST_F(CommandLineTest, WhatCannotBeDoneAsAskedIsRefusedWithStatus2) {
  // A folder with a file's name, and below a plain file used where a folder is needed: "file/sub"
  // then fails with "Not a directory".
  fs::create_directories(dir / "folder.json");
  std::ofstream(dir / "file") << "x";
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"--frames ''", "--frames needs a value, got an empty one"},
      {"--frames", "--frames needs a value"},
      {"--frames 0 --screenshot " + In("f.png"), "--frames 0 draws no frame for --screenshot to take"},
      {"--frames 4294967296", "--frames needs a whole number from 0 to 2147483647, got '4294967296'"},
      {"--frames 99999999999999999999999", "--frames needs a whole number from 0 to 2147483647"},
      {"--frames -1", "--frames needs a whole number from 0 to 2147483647, got '-1'"},
      {"--frames 1e3", "got '1e3'"},
      {"--scene ''", "--scene needs a value, got an empty one"},
      {"--scene " + In("folder.json"), "folder.json: cannot read the file (it is a directory)"},
      {"--scene " + In(std::string(300, 's') + ".json"), "cannot read the file (File name too long)"},
      {"--scene " + In("missing.json"), "missing.json: cannot read the file (No such file or directory)"},
      {"--script " + In("folder.json"), "folder.json could not be read (it is a directory)"},
      {"--screenshot " + In("folder.json"), "is a directory; give a file name"},
      {"--data-dir " + In("file"), "cannot hold saved data: it is not a directory"},
      {"--data-dir " + In("file/sub"), "cannot hold saved data: it cannot be made: Not a directory"},
      {"--bounce", "unknown option '--bounce'"},
  };
  // Both checks are needed: the status shows that the run was refused, the message that it was
  // refused for the expected reason.
  for (const auto& c : cases) {
    Outcome run = Playhouse(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
  }
}

TEST_F(CommandLineTest, ARunThatCannotPlayOrWriteSaysWhy) {
  std::ofstream(dir / "empty.json") << R"({"name": "empty", "objects": []})";
  // The number is well-formed up to its exponent but beyond the largest double, about 1.8e308, so
  // the parser reports an overflow before it gets to the stray characters.
  std::ofstream(dir / "number.json") << "1e399M-";
  std::ofstream(dir / "file") << "x";
  struct Case {
    std::string args;
    int exitCode;
    std::string message;
  } cases[] = {
      {"--scene " + In("empty.json"), 1, "[error] Scene 'empty' has no objects: nothing to play\n"},
      {"--scene " + In("number.json"), 1,
       "unreadable JSON: [json.exception.out_of_range.406] number overflow parsing '1e399'\n"
       "[error] No scene to play ('number'): see the lines above"},
      {"--scene " + In("room.json") + " --frames 2 --screenshot " + In("file/shot.png"), 1,
       "/file/shot.png not written: Not a directory"},
      {"--scene " + In("room.json") + " --script /dev/null --frames 2", 0,
       "Script /dev/null holds no commands; it plays nothing"},
  };
  for (const auto& c : cases) {
    Outcome run = Playhouse(c.args);
    // Pointing to "the lines above" helps only when an earlier line gave the reason. Failing cases
    // that do not expect the phrase must do without it.
    if (c.exitCode == 1 && c.message.find("see the lines above") == std::string::npos) {
      EXPECT_EQ(run.err.find("see the lines above"), std::string::npos) << "no lines above to see: " << run.err;
    }
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
  }
}

}  // namespace
}  // namespace ph::test
