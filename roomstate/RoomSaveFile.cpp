/*
 * Encodes a room's data into a file and decodes it back, and hands the caller the reason when
 * encoding, decoding or file access fails.
 */
#include "roomstate/RoomSaveFile.h"

#include "platform/core/ReadFile.h"
#include "platform/prefs/DataFolder.h"

namespace ph {

bool WriteRoomSave(const std::string& path, const MyLevelData& data, std::string* error) {
  auto bytes = EncodeRoomSave(data);
  if (!bytes) {
    if (error) *error = bytes.error().message;
    return false;
  }
  return WriteFileAtomically(path, std::string(bytes->begin(), bytes->end()), error);
}

std::optional<MyLevelData> ReadRoomSave(const std::string& path, std::string* error) {
  std::string text;
  if (!ReadWholeFile(path, kMaxRoomSaveBytes, text, error)) return std::nullopt;
  // The span only views text, so text has to live until decoding is done.
  auto data = DecodeRoomSave({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  if (!data) {
    if (error) *error = data.error().message;
    return std::nullopt;
  }
  return std::move(*data);
}

}  // namespace ph
