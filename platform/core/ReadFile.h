#pragma once

#include <cstddef>
#include <string>

namespace ph {

// Reads a whole file into `out`, refusing more than `maxBytes` (so /dev/zero or a runaway file cannot eat the
// memory). False when it cannot: `error` then says why, without the path ("it is a directory", the system's
// reason, "it is larger than 1 MiB"). A directory is refused before anything is read.
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string* error = nullptr);

// "1 MiB", "512 KiB", "300 bytes"
std::string ByteCount(std::size_t bytes);

}  // namespace ph
