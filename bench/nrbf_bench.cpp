// Encode and decode of a large room save. `nrbf_bench --write-room FILE`
// writes the benchmarked room instead, for timing BinaryFormatter on it.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/nrbf/Reader.h"
#include "roomstate/MyLevelData.h"

namespace {

// Values follow from the index alone, so every call gives the same room and the encode, decode and
// --write-room paths all work on equal data.
ph::MyLevelData BenchRoom() {
  constexpr std::size_t kItems = 1000;
  constexpr std::size_t kStructure = 1000;
  ph::MyLevelData room(kItems, kStructure, 16, 24, 24);
  const char* layers[] = {"Default", "Furniture", "Characters", "Items"};
  for (std::size_t i = 0; i < kItems; ++i) {
    room.arrayOfPositionsX[i] = static_cast<float>(i) * 0.37f - 100.0f;
    room.arrayOfPositionsY[i] = static_cast<float>(i % 40) * -0.25f;
    room.arrayOfPositionsZ[i] = 0.0f;
    room.arrayOfLocalScaleX[i] = 1.0f + static_cast<float>(i % 3) * 0.1f;
    // 7 and 1000 share no factor, so the 1000 orders are all different but not ascending: item 142
    // has 994, item 143 has 1.
    room.arrayOfBaseSortingOrder[i] = static_cast<std::int32_t>(i * 7 % 1000);
    room.arrayOfSortingLayerName[i] = layers[i % 4];
    room.arrayOfIsAllowToDrag[i] = i % 5 != 0;
    room.arrayOfActiveStatus[i] = i % 11 != 0;
  }
  for (std::size_t i = 0; i < kStructure; ++i) {
    // Multiples of nine get -1, the others i / 9, which is always below i: entry 18 is {18, -1},
    // entry 20 is {20, 2}.
    room.arrayOfStructure[i] = {static_cast<std::int32_t>(i), i % 9 == 0 ? -1 : static_cast<std::int32_t>(i / 9)};
  }
  for (std::size_t i = 0; i < room.arrayOfGeneratorObjectUsed.size(); ++i) room.arrayOfGeneratorObjectUsed[i] = int(i);
  for (std::size_t i = 0; i < room.arrayOfSwitcherObjectsUsed.size(); ++i) room.arrayOfSwitcherObjectsUsed[i] = i % 2;
  for (std::size_t i = 0; i < room.arrayOfStateChangerObjectsUsed.size(); ++i) {
    room.arrayOfStateChangerObjectsUsed[i] = int(i % 4);
  }
  room.CameraX = 12.5f;
  return room;
}

void BM_EncodeRoom(benchmark::State& state) {
  const ph::MyLevelData room = BenchRoom();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto encoded = ph::EncodeRoomSave(room);
    bytes = encoded->size();
    benchmark::DoNotOptimize(encoded);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeRoom)->Unit(benchmark::kMicrosecond);

void BM_DecodeRoom(benchmark::State& state) {
  // Encoded once outside the loop, so only decoding is timed.
  const auto encoded = *ph::EncodeRoomSave(BenchRoom());
  for (auto _ : state) {
    auto room = ph::DecodeRoomSave(encoded);
    // A failed decode marks the whole run as an error with the reader's message, so no time is
    // reported for it.
    if (!room) state.SkipWithError(room.error().message.c_str());
    benchmark::DoNotOptimize(room);
  }
}
BENCHMARK(BM_DecodeRoom)->Unit(benchmark::kMicrosecond);

// The generic reader alone, without the mapping to MyLevelData.
void BM_DecodeGraph(benchmark::State& state) {
  // The same bytes as in BM_DecodeRoom, so the gap between the two times shows roughly what the
  // mapping costs.
  const auto encoded = *ph::EncodeRoomSave(BenchRoom());
  for (auto _ : state) {
    auto graph = ph::nrbf::Decode(encoded);
    benchmark::DoNotOptimize(graph);
  }
}
BENCHMARK(BM_DecodeGraph)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the benchmark library sees the arguments, since --write-room is unknown to it
  // and would be rejected below.
  if (argc == 3 && std::strcmp(argv[1], "--write-room") == 0) {
    auto encoded = *ph::EncodeRoomSave(BenchRoom());
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    // A file that could not be opened leaves the stream in a failed state, which gives exit code
    // 1.
    return out ? 0 : 1;
  }
  // Initialize takes the flags it knows out of argv; whatever remains is reported as unrecognized
  // and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
