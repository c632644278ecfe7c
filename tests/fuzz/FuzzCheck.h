#pragma once

// What every input must satisfy, shared by the fuzz target and the replay of
// its findings in nrbf_tests.

#include <cstdint>
#include <span>
#include <string>

#include "platform/nrbf/Reader.h"
#include "roomstate/MyLevelData.h"

namespace ph::test {

// Empty when the input was handled soundly, else what went wrong.
inline std::string CheckNrbfInput(std::span<const std::uint8_t> data) {
  auto graph = nrbf::Decode(data);
  if (!graph && graph.error().message.find(" at byte offset ") == std::string::npos) {
    return "decode error without a byte offset: " + graph.error().message;
  }
  auto room = DecodeRoomSave(data);
  if (room && !graph) return "a room was read from a stream that does not decode";
  if (!room) return {};
  auto bytes = EncodeRoomSave(*room);
  if (!bytes) return "a room that was read cannot be written: " + bytes.error().message;
  auto again = DecodeRoomSave(*bytes);
  if (!again) return "a written room cannot be read: " + again.error().message;
  if (!(*again == *room)) return "a room changed on being written and read again";
  return {};
}

}  // namespace ph::test
