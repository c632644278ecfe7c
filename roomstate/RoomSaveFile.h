#pragma once

#include <optional>
#include <string>

#include "roomstate/MyLevelData.h"

namespace ph {

// The largest room save read: a room of a hundred thousand items is a fraction of it.
inline constexpr std::size_t kMaxRoomSaveBytes = std::size_t{64} << 20;

// Writes `data` to `path` so that the file holds the old room or the new one, never a part of either: it goes
// to a temporary file beside it, flushed to the disk, then renamed over the old one. On failure the old file
// stays as it was and `error` says why.
bool WriteRoomSave(const std::string& path, const MyLevelData& data, std::string* error);

// The room saved at `path`, or nothing with `error` saying why (unreadable, too large, not a room save).
std::optional<MyLevelData> ReadRoomSave(const std::string& path, std::string* error);

}  // namespace ph
