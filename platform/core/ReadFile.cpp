/*
 * Loads a file into a string under a byte limit, turning each failure into a short reason. The
 * limit is checked against the reported size for regular files and again on the bytes read, since
 * a file can grow after `fstat`.
 */
#include "platform/core/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ph {

// Uses the largest unit that divides the count exactly, so nothing is rounded: 1048576 gives "1
// MiB", while 1536 is not a whole number of KiB and gives "1536 bytes".
std::string ByteCount(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  // Closes the descriptor on every return below. The reason text is built before this runs, so
  // `close` cannot disturb `errno` first.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("it is a directory");
  std::string tooLarge = "it is larger than " + ByteCount(maxBytes);
  if (S_ISREG(st.st_mode)) {
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return fail(tooLarge);
    out.reserve(static_cast<std::size_t>(st.st_size));
  }
  // Devices and pipes say nothing of their size: read until the end or past the limit.
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the read before any data came; trying again loses nothing.
      if (errno == EINTR) continue;
      out = std::string();
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      out = std::string();
      return fail(tooLarge);
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace ph
