#pragma once

#include <cstdint>

#include "roomstate/MyLevelData.h"

namespace ph::test {

// Room number k of the crash test: 300 items and 100 structure entries whose every value follows from k, and
// CameraX = k, so that a file read back tells which save it holds and whether that save is whole.
inline MyLevelData NumberedRoom(std::int32_t k) {
  MyLevelData room(300, 100, 4, 20, 10);
  for (std::size_t i = 0; i < 300; ++i) {
    room.arrayOfPositionsX[i] = static_cast<float>(k) + static_cast<float>(i) * 0.25f;
    room.arrayOfPositionsY[i] = -static_cast<float>(i % 7);
    room.arrayOfLocalScaleX[i] = 1.0f + static_cast<float>((k + static_cast<std::int32_t>(i)) % 3) * 0.1f;
    room.arrayOfBaseSortingOrder[i] = k * 35 + static_cast<std::int32_t>(i);
    room.arrayOfSortingLayerName[i] = i % 5 ? "Default" : "Character_Layer";
    room.arrayOfIsAllowToDrag[i] = (k + static_cast<std::int32_t>(i)) % 2 == 0;
    room.arrayOfActiveStatus[i] = i % 11 != 0;
  }
  for (std::size_t i = 0; i < 100; ++i)
    room.arrayOfStructure[i] = {static_cast<std::int32_t>(i), static_cast<std::int32_t>((i + k) % 100) - 1};
  for (std::size_t i = 0; i < 4; ++i) room.arrayOfGeneratorObjectUsed[i] = (k + static_cast<std::int32_t>(i)) % 3;
  for (std::size_t i = 0; i < 20; ++i) room.arrayOfSwitcherObjectsUsed[i] = (k + static_cast<std::int32_t>(i)) % 2;
  for (std::size_t i = 0; i < 10; ++i) room.arrayOfStateChangerObjectsUsed[i] = k % 4;
  room.CameraX = static_cast<float>(k);
  return room;
}

}  // namespace ph::test
