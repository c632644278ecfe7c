#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "roomstate/MyLevelData.h"

namespace ph::test {

// Rooms shared by the codec, interop and tool tests.
MyLevelData SampleRoom();      // nulls, repeats, empty and non-ASCII strings, odd floats
MyLevelData EmptyRoom();       // every array empty
MyLevelData NullRunsRoom();    // null runs of every grouping size
MyLevelData LargeRoom();       // 1,000 items and 1,000 structure entries

struct NamedRoom {
  const char* name;
  MyLevelData (*make)();
};
const std::vector<NamedRoom>& AllRooms();
inline void PrintTo(const NamedRoom& room, std::ostream* out) { *out << room.name; }

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

// A fresh directory, removed with its contents when it goes out of scope.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct Run {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs a shell command line, capturing its output.
Run Shell(const std::string& command);
std::string Quote(const std::filesystem::path& path);

// The text the .NET peer reads and prints (see tests/nrbf/peer/SavePeer.cs).
std::string ToPeerText(const MyLevelData& room);
std::optional<MyLevelData> FromPeerText(const std::string& text);

// The compiled peer. `unavailable` says why Mono cannot be had (the test is
// skipped); `broken` says why Mono is there but the peer cannot be built.
struct Peer {
  std::string command;  // mono '.../Assembly-CSharp.exe'
  std::string unavailable;
  std::string broken;
};
const Peer& GetPeer();

#define REQUIRE_PEER()                                                      \
  do {                                                                      \
    const ::ph::test::Peer& peer_ = ::ph::test::GetPeer();                  \
    if (!peer_.unavailable.empty()) GTEST_SKIP() << peer_.unavailable;       \
    if (!peer_.broken.empty()) FAIL() << peer_.broken;                      \
  } while (false)

}  // namespace ph::test
