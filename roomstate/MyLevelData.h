#pragma once

// A room's saved state, stored as one MS-NRBF object graph rooted at MyLevelData.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Result.h"

namespace ph {

// The library (assembly) name written into every room save. Readers ignore it.
inline constexpr std::string_view kRoomSaveLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct serializationInfo {
  std::int32_t childIndex = 0;
  std::int32_t parentIndex = 0;

  bool operator==(const serializationInfo&) const = default;
};

struct MyLevelData {
  MyLevelData() = default;
  // Every array at its length, zeroed, false or null; CameraX 0.
  MyLevelData(std::size_t size, std::size_t allObjectSize, std::size_t generatorSize, std::size_t switcherSize,
              std::size_t StateChangerSize);

  std::vector<float> arrayOfPositionsX;
  std::vector<float> arrayOfPositionsY;
  std::vector<float> arrayOfPositionsZ;
  std::vector<float> arrayOfLocalScaleX;
  std::vector<std::int32_t> arrayOfBaseSortingOrder;
  std::vector<std::optional<std::string>> arrayOfSortingLayerName;  // UTF-8
  std::vector<bool> arrayOfIsAllowToDrag;
  std::vector<bool> arrayOfActiveStatus;
  std::vector<std::int32_t> arrayOfGeneratorObjectUsed;
  std::vector<bool> arrayOfSwitcherObjectsUsed;
  std::vector<std::int32_t> arrayOfStateChangerObjectsUsed;
  std::vector<serializationInfo> arrayOfStructure;
  float CameraX = 0.0f;

  // Floats compare by bit pattern: a save must come back exactly as written.
  bool operator==(const MyLevelData& other) const;
};

// The graph a reader gets from EncodeRoomSave's output.
nrbf::Graph ToGraph(const MyLevelData& data, std::string_view libraryName = kRoomSaveLibrary);
// Accepts any graph whose root is a MyLevelData with these members, in any
// order, with any ids and library, extra members ignored.
nrbf::Result<MyLevelData> FromGraph(const nrbf::Graph& graph);

// Writes the record sequence BinaryFormatter writes for this graph.
// Fails only on strings that are not UTF-8 or arrays beyond 2^31-1 entries.
nrbf::Result<std::vector<std::uint8_t>> EncodeRoomSave(const MyLevelData& data,
                                                       std::string_view libraryName = kRoomSaveLibrary);
nrbf::Result<MyLevelData> DecodeRoomSave(std::span<const std::uint8_t> bytes);

}  // namespace ph
