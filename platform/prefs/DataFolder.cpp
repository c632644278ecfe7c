/*
 * Picks the folder for saved data, creates and tests it, and replaces files in one step. The
 * folder is worked out anew on each call, from the override if there is one and otherwise from the
 * environment.
 */
#include "platform/prefs/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace ph {

namespace fs = std::filesystem;

namespace {
std::string g_override;
}

void DataFolder::SetOverride(const std::string& folder) { g_override = folder; }

// An empty override counts as none, so setting one removes it.
bool DataFolder::HasOverride() { return !g_override.empty(); }

std::string DataFolder::Path() {
  if (!g_override.empty()) return g_override;
  // A variable that is set but empty is treated as not set.
  if (const char* env = std::getenv("PLAYHOUSE_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "playhouse").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".local" / "share" / "playhouse").string();
}

std::string DataFolder::Ensure() {
  std::string p = Path();
  std::error_code ec;
  fs::create_directories(p, ec);
  if (ec || !fs::is_directory(p, ec)) {
    LogError("Cannot create the data folder " + p + ": " + ec.message());
    return {};
  }
  return p;
}

std::string DataFolder::File(const std::string& name) { return (fs::path(Path()) / name).string(); }

bool DataFolder::Check(std::string* why) {
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return false;
  };
  std::string p = Path();
  std::error_code ec;
  if (fs::exists(p, ec) && !fs::is_directory(p, ec)) return fail("it is not a directory");
  fs::create_directories(p, ec);
  if (ec) return fail("it cannot be made: " + ec.message());
  // Permission bits do not tell (root, read-only mounts, ACLs): a file is made and removed.
  std::string probe = (fs::path(p) / ".playhouse-check-XXXXXX").string();
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return fail(std::string("nothing can be written in it: ") + std::strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
  };
  // Beside the target, since a rename cannot cross file systems.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp);
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    // A write may take less than asked: if 4 of 10 bytes go out, the next round starts at byte 4
    // with 6 left.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The clean-up calls can overwrite errno, which fail reads for its message.
      int saved = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = saved;
      return fail("cannot write " + tmp);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Data must be on disk before the rename, or a crash could leave the final name on an incomplete
  // file.
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot flush " + tmp);
  }
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    return fail("cannot replace " + path);
  }
  // The rename itself must reach the disk too.
  std::string dir = fs::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the folder is no error, as the new file is already in place.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace ph
