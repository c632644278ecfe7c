/*
 * Supplies what the room save tests share: sample rooms, file and shell helpers, and access to a
 * .NET program, the peer, that does the same job through Mono. Rooms travel to and from the peer
 * as text, one line per array in a fixed order, written by ToPeerText() and read back by
 * FromPeerText(). GetPeer() finds or builds the program once per process and keeps the outcome,
 * including the reason when there is none. Commands run through Shell(), which collects their
 * output in a scratch directory.
 */
#include "tests/nrbf/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstdio>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

namespace ph::test {

namespace fs = std::filesystem;

// The sizes passed to the constructor are items, structure entries, generators, switchers and
// state changers, and the lists below match them. The values are ones that a careless conversion
// would change: negative zero, NaN, both infinities, the largest and smallest positive floats, and
// the ends of the 32-bit integer range.
MyLevelData SampleRoom() {
  MyLevelData room(5, 4, 2, 3, 2);
  const float inf = std::numeric_limits<float>::infinity();
  room.arrayOfPositionsX = {1.5f, -0.1f, 0.0f, -0.0f, 3.4028235e38f};
  room.arrayOfPositionsY = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e-45f, 7.25f};
  room.arrayOfPositionsZ = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  room.arrayOfLocalScaleX = {1.0f, 0.5f, 2.0f, 1.0f, -1.0f};
  room.arrayOfBaseSortingOrder = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max(), 120};
  // Null and the empty string are different values and must stay so. "Default" comes twice to
  // cover a repeated string, and the third name has characters of two and four bytes in UTF-8.
  room.arrayOfSortingLayerName = {std::string("Default"), std::nullopt, std::string("Grüße 🏠 Спальня"),
                                  std::string("Default"), std::string("")};
  room.arrayOfIsAllowToDrag = {true, false, true, true, false};
  room.arrayOfActiveStatus = {true, true, false, true, true};
  room.arrayOfGeneratorObjectUsed = {3, 0};
  room.arrayOfSwitcherObjectsUsed = {true, false, true};
  room.arrayOfStateChangerObjectsUsed = {0, 4};
  room.arrayOfStructure = {{0, -1}, {1, 0}, {2, 0}, {3, 2}};
  room.CameraX = -2.25f;
  return room;
}

MyLevelData EmptyRoom() { return MyLevelData(0, 0, 0, 0, 0); }

MyLevelData NullRunsRoom() {
  MyLevelData room(1 + 2 + 255 + 256 + 300 + 1, 1, 0, 0, 0);
  // Strings at the ends of runs of 1, 2, 255, 256 and 300 nulls.
  std::size_t at = 0;
  for (std::size_t run : {1u, 2u, 255u, 256u, 300u}) {
    at += run;
    room.arrayOfSortingLayerName[at] = "after " + std::to_string(run);
  }
  // `at` is 814 here, so the array grows from 815 to 822 entries and ends in seven nulls.
  room.arrayOfSortingLayerName.resize(at + 1 + 7);  // and a trailing run
  // The other per-item arrays follow the names to the same length, with zeros and false in the new
  // places.
  room.arrayOfPositionsX.resize(room.arrayOfSortingLayerName.size());
  room.arrayOfPositionsY.resize(room.arrayOfSortingLayerName.size());
  room.arrayOfPositionsZ.resize(room.arrayOfSortingLayerName.size());
  room.arrayOfLocalScaleX.resize(room.arrayOfSortingLayerName.size());
  room.arrayOfBaseSortingOrder.resize(room.arrayOfSortingLayerName.size());
  room.arrayOfIsAllowToDrag.resize(room.arrayOfSortingLayerName.size());
  room.arrayOfActiveStatus.resize(room.arrayOfSortingLayerName.size());
  return room;
}

// Fills a big room from formulas on the index, so each call gives the same contents and a failing
// comparison can be repeated.
MyLevelData LargeRoom() {
  MyLevelData room(1000, 1000, 40, 60, 50);
  for (std::size_t i = 0; i < 1000; ++i) {
    room.arrayOfPositionsX[i] = static_cast<float>(i) * 0.731f - 250.0f;
    // Steps through bit patterns from 0.5 upwards. The largest offset, 999 * 7919 = 7911081, stays
    // below 2^23, so the exponent does not change and the values remain finite and under 1.
    room.arrayOfPositionsY[i] = std::bit_cast<float>(static_cast<std::uint32_t>(0x3F000000u + i * 7919u));
    room.arrayOfPositionsZ[i] = static_cast<float>(i % 3);
    room.arrayOfLocalScaleX[i] = 1.0f / static_cast<float>(1 + i % 7);
    // Values stay within -2500 and 2499; item 100, for example, gets 3700 - 2500 = 1200.
    room.arrayOfBaseSortingOrder[i] = static_cast<std::int32_t>(i * 37 % 5000) - 2500;
    // One name in ten stays null. Of the rest, multiples of four get a name of their own, odd
    // items share "Default" and the other even ones share "Möbel", which mixes unique and repeated
    // strings.
    if (i % 10 != 3) {
      room.arrayOfSortingLayerName[i] = i % 4 == 0 ? "Item " + std::to_string(i) : (i % 2 ? "Default" : "Möbel");
    }
    room.arrayOfIsAllowToDrag[i] = i % 3 == 0;
    room.arrayOfActiveStatus[i] = i % 7 != 0;
    // Item 7 gets parent 1 and item 5 gets -1, as does each multiple of five.
    room.arrayOfStructure[i] = {static_cast<std::int32_t>(i), i % 5 == 0 ? -1 : static_cast<std::int32_t>(i / 5)};
  }
  for (std::size_t i = 0; i < 40; ++i) room.arrayOfGeneratorObjectUsed[i] = static_cast<std::int32_t>(i * 3);
  for (std::size_t i = 0; i < 60; ++i) room.arrayOfSwitcherObjectsUsed[i] = i % 2 == 0;
  for (std::size_t i = 0; i < 50; ++i) room.arrayOfStateChangerObjectsUsed[i] = static_cast<std::int32_t>(i % 6);
  room.CameraX = 31.5f;
  return room;
}

// Holds functions rather than rooms, so a test builds just the room it asks for. The names end up
// in test names and should keep to letters and digits. The table is made on the first call, so it
// can be used during static initialization too.
const std::vector<NamedRoom>& AllRooms() {
  static const std::vector<NamedRoom> rooms = {
      {"Sample", SampleRoom}, {"Empty", EmptyRoom}, {"NullRuns", NullRunsRoom}, {"Large", LargeRoom}};
  return rooms;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector, so
// a caller that must tell the two apart has to check for itself.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held before.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const fs::path& path) {
  std::vector<std::uint8_t> bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const fs::path& path, const std::string& text) { WriteBytes(path, {text.begin(), text.end()}); }

ScratchDir::ScratchDir() {
  // The process id keeps parallel test processes apart and the counter keeps directories within
  // one process apart. A directory left by an earlier process with the same id is cleared first.
  static std::atomic<int> counter{0};
  path_ = fs::path(::testing::TempDir()) / ("nrbf-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The overload with an error code is used because an exception leaving a destructor would end
  // the program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string Quote(const fs::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) {
    if (c == '\'') {
      // A single quote cannot be escaped inside single quotes, so this closes the string, adds an
      // escaped quote and opens it again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The parentheses make the redirections cover the whole command line, even with several commands
// in it. Input comes from /dev/null, so a program that reads it sees the end at once instead of
// waiting.
Run Shell(const std::string& command) {
  ScratchDir dir;
  fs::path out = dir / "stdout";
  fs::path err = dir / "stderr";
  int status = std::system(("(" + command + ") </dev/null >" + Quote(out) + " 2>" + Quote(err)).c_str());
  Run run;
  // Stays at -1 when the shell was ended by a signal or could not be started.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

namespace {

// Writes the bit pattern, so 1.0f becomes 3f800000, and NaN and negative zero survive where
// decimal text could lose them. The buffer holds eight digits and the closing zero.
std::string Bits(float f) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08x", std::bit_cast<std::uint32_t>(f));
  return buffer;
}

template <class T, class F>
void Line(std::ostringstream& out, const char* name, const std::vector<T>& values, F format) {
  // The count comes before the values so that the reader knows how many tokens to take; an empty
  // array is just its name and 0.
  out << name << ' ' << values.size();
  for (const auto& value : values) out << ' ' << format(value);
  out << '\n';
}

}  // namespace

std::string ToPeerText(const MyLevelData& r) {
  std::ostringstream out;
  auto num = [](auto v) { return std::to_string(v); };
  auto flag = [](bool v) { return v ? "1" : "0"; };
  // Null is "~" and other strings are "=" plus hex, so "Möbel" becomes =4dc3b662656c. The empty
  // string is a lone "=", still a token, and spaces in a name cannot split it. Going through
  // unsigned char keeps bytes above 7f at two digits.
  auto str = [](const std::optional<std::string>& s) {
    if (!s) return std::string("~");
    std::string hex = "=";
    char buffer[3];
    for (unsigned char c : *s) {
      std::snprintf(buffer, sizeof buffer, "%02x", c);
      hex += buffer;
    }
    return hex;
  };
  Line(out, "arrayOfPositionsX", r.arrayOfPositionsX, Bits);
  Line(out, "arrayOfPositionsY", r.arrayOfPositionsY, Bits);
  Line(out, "arrayOfPositionsZ", r.arrayOfPositionsZ, Bits);
  Line(out, "arrayOfLocalScaleX", r.arrayOfLocalScaleX, Bits);
  Line(out, "arrayOfBaseSortingOrder", r.arrayOfBaseSortingOrder, num);
  Line(out, "arrayOfSortingLayerName", r.arrayOfSortingLayerName, str);
  Line(out, "arrayOfIsAllowToDrag", r.arrayOfIsAllowToDrag, flag);
  Line(out, "arrayOfActiveStatus", r.arrayOfActiveStatus, flag);
  Line(out, "arrayOfGeneratorObjectUsed", r.arrayOfGeneratorObjectUsed, num);
  Line(out, "arrayOfSwitcherObjectsUsed", r.arrayOfSwitcherObjectsUsed, flag);
  Line(out, "arrayOfStateChangerObjectsUsed", r.arrayOfStateChangerObjectsUsed, num);
  Line(out, "arrayOfStructure", r.arrayOfStructure,
       [](const serializationInfo& s) { return std::to_string(s.childIndex) + "," + std::to_string(s.parentIndex); });
  // Written like an array of one, so the reader needs no special case for it.
  out << "CameraX 1 " << Bits(r.CameraX) << '\n';
  return out.str();
}

// Reads what ToPeerText() writes. A wrong array name, a missing count or too few values gives
// nullopt.
std::optional<MyLevelData> FromPeerText(const std::string& text) {
  std::istringstream in(text);
  MyLevelData r;
  std::string name;
  std::size_t count;
  auto tokens = [&](const char* want) -> std::optional<std::vector<std::string>> {
    if (!(in >> name >> count) || name != want) return std::nullopt;
    std::vector<std::string> values(count);
    for (auto& value : values) {
      if (!(in >> value)) return std::nullopt;
    }
    return values;
  };
  // Parses as unsigned because patterns with the sign bit set, such as 80000000 for -0.0, do not
  // fit a signed 32-bit number.
  auto toFloat = [](const std::string& t) { return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(t, nullptr, 16))); };
  auto toInt = [](const std::string& t) { return static_cast<std::int32_t>(std::stol(t)); };
  auto toBool = [](const std::string& t) { return t == "1"; };
  auto toStr = [](const std::string& t) -> std::optional<std::string> {
    if (t == "~") return std::nullopt;
    std::string s;
    // Starts after the "=" and takes two digits at a time; a lone "=" gives the empty string.
    for (std::size_t i = 1; i + 1 < t.size(); i += 2) s += static_cast<char>(std::stoi(t.substr(i, 2), nullptr, 16));
    return s;
  };
  auto fill = [&](const char* want, auto& out, auto convert) {
    auto values = tokens(want);
    if (!values) return false;
    out.clear();
    for (const auto& value : *values) out.push_back(convert(value));
    return true;
  };
  // "3,2" becomes child 3 with parent 2.
  auto toStruct = [&](const std::string& t) {
    auto comma = t.find(',');
    return serializationInfo{toInt(t.substr(0, comma)), toInt(t.substr(comma + 1))};
  };
  std::vector<float> camera;
  // && runs the calls from left to right and stops at the first failure. The order has to match
  // ToPeerText(), since each call takes the next line from the stream.
  bool ok = fill("arrayOfPositionsX", r.arrayOfPositionsX, toFloat) &&
            fill("arrayOfPositionsY", r.arrayOfPositionsY, toFloat) &&
            fill("arrayOfPositionsZ", r.arrayOfPositionsZ, toFloat) &&
            fill("arrayOfLocalScaleX", r.arrayOfLocalScaleX, toFloat) &&
            fill("arrayOfBaseSortingOrder", r.arrayOfBaseSortingOrder, toInt) &&
            fill("arrayOfSortingLayerName", r.arrayOfSortingLayerName, toStr) &&
            fill("arrayOfIsAllowToDrag", r.arrayOfIsAllowToDrag, toBool) &&
            fill("arrayOfActiveStatus", r.arrayOfActiveStatus, toBool) &&
            fill("arrayOfGeneratorObjectUsed", r.arrayOfGeneratorObjectUsed, toInt) &&
            fill("arrayOfSwitcherObjectsUsed", r.arrayOfSwitcherObjectsUsed, toBool) &&
            fill("arrayOfStateChangerObjectsUsed", r.arrayOfStateChangerObjectsUsed, toInt) &&
            fill("arrayOfStructure", r.arrayOfStructure, toStruct) && fill("CameraX", camera, toFloat) &&
            camera.size() == 1;
  if (!ok) return std::nullopt;
  r.CameraX = camera[0];
  return r;
}

namespace {

bool HaveMono() { return Shell("command -v mono && command -v mcs").exitCode == 0; }

Peer FindPeer() {
  Peer peer;
  // Installing is tried only as root and where apt-get exists. The command looks for Mono again
  // once it holds the lock, so a process that waited does not install a second time.
  if (!HaveMono() && ::geteuid() == 0 && Shell("command -v apt-get").exitCode == 0) {
    // Parallel test processes may all get here; only one installs at a time.
    Shell("flock /tmp/playhouse-mono-install.lock sh -c 'command -v mono && command -v mcs || "
          "{ apt-get update -qq; DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mono-mcs mono-runtime; }'");
  }
  // Looks again instead of relying on the installer's exit code, and covers the case where no
  // installation was tried.
  if (!HaveMono()) {
    peer.unavailable = "Mono (mono, mcs) is not installed and could not be installed here";
    return peer;
  }
  const fs::path source = fs::path(PLAYHOUSE_SOURCE_DIR) / "tests/nrbf/peer/SavePeer.cs";
  const fs::path dir = NRBF_PEER_DIR;
  const fs::path exe = dir / "Assembly-CSharp.exe";
  std::error_code ec;
  // Rebuilds when there is no program yet or when its source is newer.
  if (!fs::exists(exe) || fs::last_write_time(exe, ec) < fs::last_write_time(source, ec)) {
    // Each process compiles apart and renames into place, so racing runs
    // never see a half-written file. The file name sets the assembly name.
    fs::path own = dir / ("build-" + std::to_string(::getpid()));
    // Lies inside the target directory, so this call creates that as well and the rename stays
    // within one file system.
    fs::create_directories(own);
    Run compile = Shell("mcs -nologo -optimize -out:" + Quote(own / "Assembly-CSharp.exe") + " " + Quote(source));
    if (compile.exitCode != 0) {
      peer.broken = "compiling the .NET peer failed: " + compile.out + compile.err;
      return peer;
    }
    fs::rename(own / "Assembly-CSharp.exe", exe, ec);
    fs::remove_all(own);
    // ec still holds the result of the rename; it is checked after the cleanup so that a failure
    // leaves no build directory behind.
    if (ec) {
      peer.broken = "cannot place the .NET peer: " + ec.message();
      return peer;
    }
  }
  // The start of a command line, to which callers add the action and the quoted paths.
  peer.command = "mono " + Quote(exe);
  return peer;
}

}  // namespace

// The search runs on the first call and its result is kept, so tests in one process share a single
// attempt, failed or not.
const Peer& GetPeer() {
  static const Peer peer = FindPeer();
  return peer;
}

}  // namespace ph::test
