#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "roomstate/RoomSaveFile.h"
#include "tests/roomstate/SavedRoom.h"
#include "tests/roomstate/writer/Rooms.h"

// Saves against real processes: the game quit by a signal, and a saver killed while it writes.
namespace ph::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// The exit status, or -signal when a signal ended it; -1000 when it had not ended in `seconds`.
int WaitFor(pid_t pid, double seconds = 20) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1000;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool WaitForFile(const fs::path& p, double seconds = 20) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!fs::exists(p)) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The game in the bedroom, headless: the ball onto the shelf, then a mark, then it plays on until stopped.
pid_t PlayBedroom(const DataDir& data, const fs::path& out) {
  std::ofstream(out / "ball.txt") << "wait 5\ndrag world -5 -4.0 -6 1.9 frames 8\nwait 30\nscreenshot ready\n";
  return Spawn({PLAYHOUSE_EXE, "--headless", "--quiet", "--scene", "3. Bedroom Scene", "--data-dir", data.path.string(),
                "--frames", "100000", "--script", (out / "ball.txt").string(), "--state", (out / "state.json").string(),
                "--screenshot", (out / "shot.png").string()});
}

TEST(RoomSaveProcessTest, SigtermSavesTheRoomAndKillNineSavesNothingAndLosesNothing) {
  DataDir data;
  fs::path out = data.File("out");
  fs::create_directories(out);

  pid_t killed = PlayBedroom(data, out);
  ASSERT_TRUE(WaitForFile(out / "state-1-ready.json"));
  ::kill(killed, SIGKILL);
  EXPECT_EQ(WaitFor(killed), -SIGKILL);
  EXPECT_FALSE(fs::exists(data.Bedroom())) << "a killed game saves nothing";

  fs::remove(out / "state-1-ready.json");
  pid_t stopped = PlayBedroom(data, out);
  ASSERT_TRUE(WaitForFile(out / "state-1-ready.json"));
  ::kill(stopped, SIGTERM);
  EXPECT_EQ(WaitFor(stopped), 0) << "a clean quit";
  std::string error;
  auto saved = ReadRoomSave(data.Bedroom().string(), &error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->arrayOfStructure[9].parentIndex, 17) << "the ball (item 9) on the shelf's second point";
  std::vector<std::uint8_t> bytes = FileBytes(data.Bedroom());

  fs::remove(out / "state-1-ready.json");
  pid_t again = PlayBedroom(data, out);
  ASSERT_TRUE(WaitForFile(out / "state-1-ready.json"));
  ::kill(again, SIGKILL);
  WaitFor(again);
  EXPECT_EQ(FileBytes(data.Bedroom()), bytes) << "nor does it lose the older one";
}

// The saver is killed at random moments while it writes one save after another: the file is always one whole
// save, the last one finished or the one before.
TEST(RoomSaveProcessTest, AKillAtAnyMomentOfSavingLeavesTheOldOrTheNewRoom) {
  DataDir data;
  std::string file = data.File("room.dat").string();
  ASSERT_TRUE(WriteRoomSave(file, NumberedRoom(0), nullptr));
  std::mt19937 chance(20240607);
  std::uniform_int_distribution<int> micros(0, 4000);
  std::int32_t last = 0;
  int advanced = 0;
  for (int run = 0; run < 200; ++run) {
    pid_t pid = Spawn({ROOM_SAVE_WRITER, file, std::to_string(last + 1)});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(micros(chance)));
    ::kill(pid, SIGKILL);
    ASSERT_EQ(WaitFor(pid), -SIGKILL) << "run " << run;
    std::string error;
    auto room = ReadRoomSave(file, &error);
    ASSERT_TRUE(room) << "run " << run << ": " << error;
    auto k = static_cast<std::int32_t>(room->CameraX);
    ASSERT_GE(k, last) << "run " << run;
    ASSERT_TRUE(*room == NumberedRoom(k)) << "run " << run << ": save " << k << " is not whole";
    if (k > last) ++advanced;
    last = k;
  }
  RecordProperty("runsThatSavedSomething", advanced);
}

}  // namespace
}  // namespace ph::test
