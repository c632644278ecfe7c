/*
 * Checks, builds and opens links. IsOpenableLink is the strict check: it takes listed characters
 * and complete percent escapes, and wants a host. IsHttpLink looks at the scheme and refuses just
 * spaces and control characters. DesktopLinkOpener does no checking of its own, so callers must
 * check first; it starts a program with the link and returns without waiting for it.
 */
#include "platform/system/Links.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace ph {

namespace {
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsUnreserved(char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// The prefix must be given in lower case, since only `s` is folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

std::string PercentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsUnreserved(c)) {
      out += c;
    } else {
      // Plain char may be signed; without the cast, bytes from 0x80 up could give a negative
      // index. A space, 0x20, becomes %20.
      auto b = static_cast<unsigned char>(c);
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  return out;
}

bool IsOpenableLink(std::string_view url) {
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() > 4096) return false;
  static constexpr std::string_view kAllowed = ":/?#[]@!$&'()*+,;=";
  for (size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (IsUnreserved(c) || kAllowed.find(c) != std::string_view::npos) continue;
    // Both digits must lie inside the link, so one ending in "%4" is refused.
    if (c == '%' && i + 2 < url.size() && IsHex(url[i + 1]) && IsHex(url[i + 2])) continue;
    return false;
  }
  // A host must follow the scheme.
  size_t hostEnd = url.find_first_of("/?#", rest);
  std::string_view host = url.substr(rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
  if (size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  return !host.empty() && host[0] != ':';
}

bool IsHttpLink(std::string_view url) {
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

// Wants at least two dot-separated parts, each starting with a letter: "com.example.app" passes,
// "app" has one part, and "com." ends in an empty part.
bool IsPackageId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  int parts = 0;
  size_t start = 0;
  while (true) {
    size_t dot = id.find('.', start);
    std::string_view part = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty() || !IsAlpha(part[0])) return false;
    for (char c : part)
      if (!IsAlpha(c) && !IsDigit(c) && c != '_') return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts >= 2;
}

std::string StoreWebLink(std::string_view packageId) {
  return "https://play.google.com/store/apps/details?id=" + PercentEncode(packageId);
}

std::string StoreAppLink(std::string_view packageId) { return "market://details?id=" + PercentEncode(packageId); }

// `max` counts input bytes; an escaped byte takes four characters, so the result can be longer.
std::string PrintableForLog(std::string_view text, size_t max) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size() && i < max; ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a "\x" in the log can only come from an escaped byte.
    if (b >= 0x20 && b < 0x7f && b != '\\') {
      out += char(b);
    } else {
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  if (text.size() > max) out += "...";
  return out;
}

bool DesktopLinkOpener::Open(const std::string& url) {
  // No shell: the program gets the link as its one argument.
  std::string program = program_;
  // argv takes mutable char pointers, hence the copies.
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads from /dev/null, so it cannot take input meant for the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // Searches PATH for the program and returns the error number directly rather than through errno.
  int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    LogWarning("Link not opened: " + program + " did not start (" + std::strerror(err) + ")");
    return false;
  }
  // The opener returns once the browser has it; nobody waits for it on the frame loop.
  std::thread([pid] {
    int status = 0;
    // Collects the exit status so that the child does not stay behind as a zombie; a wait
    // interrupted by a signal is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  // True means that the program started, not that it managed to open the link.
  return true;
}

}  // namespace ph
